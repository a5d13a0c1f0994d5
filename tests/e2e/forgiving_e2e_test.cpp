// Editing that forgives, end to end: the right button in its SGR and X10 forms and the '-'
// key step an item and a point back, Ctrl-U and Ctrl-R undo and redo (a copy among them),
// the title marks the file name while the team differs from the file, and saving then
// writes the team the screen shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editing/copying.h"
#include "editor_session.h"
#include "model/catalogue.h"
#include "model/load.h"
#include "model/save_plan.h"
#include "savegen.h"

namespace ironmarch::e2e {
namespace {

using namespace editor_screen;
using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kUndo = "\x15";  // Ctrl-U
constexpr std::string_view kRedo = "\x12";  // Ctrl-R
constexpr int kTitleEnd = 66;               // where "[ DEMO.SAV* ]" starts

// A right click as the X10 form reports it: the button plus 32, the column and row plus 33,
// and a release that names no button.
std::string x10_right_click(int col, int row) {
    const auto report = [&](int button) {
        return std::string("\x1b[M") + char(32 + button) + char(33 + col) + char(33 + row);
    };
    return report(2) + report(3);
}

struct ForgivingE2eTest : ::testing::Test {
    void SetUp() override {
        run.write_save(demo);
        run.start();
        ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
        ASSERT_NO_FATAL_FAILURE(load(t, demo));
    }
    std::string item(int soldier, int slot) const {
        return t.text_at_utf8(kSlotCol[static_cast<std::size_t>(slot)] + 1, caption_row(soldier),
                              4);
    }
    ::testing::AssertionResult item_shows(int soldier, int slot, int value) {
        const std::string want(model::item_caption(value));
        if (t.wait_until([&] { return item(soldier, slot) == want; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "slot " << slot << " shows \"" << item(soldier, slot) << "\", not \"" << want
               << "\"\n"
               << t.screen_dump();
    }
    ::testing::AssertionResult point_shows(int soldier, int attribute, std::string_view want) {
        const auto shown = [&] {
            return t.text_at_utf8(point_col(attribute), name_row(soldier),
                                  static_cast<int>(want.size()));
        };
        if (t.wait_until([&] { return shown() == want; })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "point shows \"" << shown() << "\", not \"" << want << "\"\n"
               << t.screen_dump();
    }
    // The title's right end: the file name, with '*' after it while the team differs from
    // the file.
    ::testing::AssertionResult title_marked(bool marked) {
        const std::string want = marked ? "[ DEMO.SAV* ]" : " [ DEMO.SAV ]";
        if (t.wait_until([&] { return t.text_at_utf8(kTitleEnd, 0, 13) == want; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no \"" << want << "\" in the title\n"
                                             << t.screen_dump();
    }

    const savegen::DemoSave demo = savegen::demo_save();
    EditorRun run;
    PtyTerminal& t = run.term;
};

TEST_F(ForgivingE2eTest, RightClicksMinusUndoRedoAndTheMarkThenSavingWritesTheScreen) {
    const int left_hand = kSlotCol[0] + 2;
    // Aldra's left hand holds ".357" (4): '-', the right button in both forms, and a left
    // click each way.
    ASSERT_TRUE(item_shows(0, 0, 4));
    ASSERT_TRUE(title_marked(false));
    t.send("-");  // the focus is on the left hand after loading
    ASSERT_TRUE(item_shows(0, 0, 3));
    ASSERT_TRUE(title_marked(true));
    t.click(left_hand, caption_row(0));
    ASSERT_TRUE(item_shows(0, 0, 4));
    ASSERT_TRUE(title_marked(false));  // an edit and its reverse leave no mark
    t.mouse_press(left_hand, caption_row(0), MouseButton::kRight);
    t.mouse_release(left_hand, caption_row(0), MouseButton::kRight);
    ASSERT_TRUE(item_shows(0, 0, 3));
    t.send(x10_right_click(left_hand, caption_row(0)));
    ASSERT_TRUE(item_shows(0, 0, 2));
    // A right click on the camouflage strip and on "Name:" does nothing.
    t.send(x10_right_click(kCamouflageCol, caption_row(0)));
    t.mouse_press(kNameLabelCol + 1, name_row(0), MouseButton::kRight);
    t.mouse_release(kNameLabelCol + 1, name_row(0), MouseButton::kRight);
    // Brisk's health, 150, steps back to the top of its range; '-' on Aldra's health, 95,
    // from the head button down to the point label.
    t.mouse_press(point_col(8) + 1, name_row(1), MouseButton::kRight);
    t.mouse_release(point_col(8) + 1, name_row(1), MouseButton::kRight);
    ASSERT_TRUE(point_shows(1, 8, " 100  "));
    t.press(Key::kRight);
    t.press(Key::kRight);
    t.press(Key::kDown);
    t.send("-");
    ASSERT_TRUE(point_shows(0, 8, " 94   "));
    ASSERT_TRUE(
        t.wait_until([&] { return t.text_at_utf8(kNameLabelCol, name_row(0), 5) == "Name:"; }));

    // Undo the last three edits one by one, redo one.
    t.send(kUndo);
    ASSERT_TRUE(point_shows(0, 8, " 95   "));
    t.send(kUndo);
    ASSERT_TRUE(point_shows(1, 8, " 150  "));
    t.send(kUndo);
    ASSERT_TRUE(item_shows(0, 0, 3));
    t.send(kRedo);
    ASSERT_TRUE(item_shows(0, 0, 2));
    // Everything undone: the loaded screen, no mark.
    for (int n = 0; n < 8; ++n) t.send(kUndo);
    ASSERT_TRUE(item_shows(0, 0, 4));
    ASSERT_TRUE(point_shows(1, 8, " 150  "));
    ASSERT_TRUE(title_marked(false));

    // A copy of Aldra onto Tamsin, undone: the screen exactly as before it; then redone.
    t.mouse_press(kSourceCol + 1, name_row(3));  // the focus to Tamsin's "C" first
    t.mouse_release(40, 0);
    ASSERT_TRUE(t.wait_until([&] { return t.cell(kSourceCol, name_row(3)).ch == U'►'; }))
        << t.screen_dump();
    const Snapshot before = snapshot(t);
    t.press(Key::kEnter);
    ASSERT_TRUE(item_shows(3, 0, 4));
    ASSERT_TRUE(title_marked(true));
    t.send(kUndo);
    ASSERT_TRUE(t.wait_until([&] { return snapshot(t) == before; }))
        << snapshot_diff(before, snapshot(t), 80);
    t.send(kRedo);
    ASSERT_TRUE(item_shows(3, 0, 4));
    ASSERT_TRUE(title_marked(true));

    // Saved and ended: the file holds the team as the screen shows it, the copy made.
    click_menue(t);
    t.click(2, file_list_row(t, U"DEMO.SAV").value_or(file_screen::kFileTop));
    ASSERT_TRUE(t.wait_until([&] { return name_label(t) == U"DEMO.SAV"; })) << t.screen_dump();
    t.mark();
    t.click(9, file_screen::kSaveCaptionRow);
    ASSERT_TRUE(t.wait_until([&] {
        return t.output_since_mark().find("One moment..") != std::string_view::npos &&
               save_caption(t) == kSaveCaptionSave;
    })) << t.screen_dump();
    t.send("\x1b[21~");  // F10
    ASSERT_EQ(t.wait_exit(), 0);

    model::Team team = model::load_team(demo.bytes);
    ASSERT_TRUE(editing::copy_onto(team, 3));
    Bytes want = demo.bytes;
    ASSERT_TRUE(model::apply_patch(want, model::plan_save(team).patch));
    const Bytes got = to_bytes(run.dir.read_file("DEMO.SAV"));
    EXPECT_EQ(byte_diff(got, want), "");
}

}  // namespace
}  // namespace ironmarch::e2e
