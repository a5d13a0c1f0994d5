// The editor in terminals smaller than its 80 x 50 screen: the whole job done by keyboard alone
// in 80 x 24, where the view follows the focus, and by mouse alone in 60 x 24, where the wheel
// moves the view up, down and sideways and every click lands on what the terminal shows under
// the pointer. Each saved file is compared byte by byte with bytes written out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor_session.h"
#include "patterned_save.h"

namespace ironmarch::e2e {
namespace {

using namespace editor_screen;

const std::string kFileName = "SMALL.SAV";
constexpr std::size_t kFileLength = 24576;
constexpr std::string_view kF10 = "\x1b[21~";
// The wheel with Shift held down (SGR buttons 64 + 4 and 65 + 4): the view moves sideways.
constexpr int kShiftWheelDown = 69;

// Soldier 0 "Ada" (hands empty, helm, sunG, radi, kVst, 5Vst, no pockets used) with points of
// her own; the other seven are absent.
Bytes fixture_bytes() {
    savegen::SaveBuilder b = patterned_save(kFileLength);
    b.day(4).header_text("Small window");
    const std::uint8_t items[12] = {0, 0, 35, 39, 42, 45, 53, 0, 0, 0, 0, 0};
    for (int s = 0; s < 12; ++s) b.item(0, s, items[s]);
    // Expert class to health, as the point labels count them.
    const std::uint8_t points[9] = {5, 50, 40, 30, 20, 60, 70, 80, 90};
    for (int a = 0; a < 9; ++a) b.point(0, a, points[a]);
    b.name(0, "Ada").camouflage(0, 0);
    for (int i = 1; i < 8; ++i) b.byte(28 + 512 * static_cast<std::size_t>(i) + 366, 0);
    return b.bytes();
}

// What saving leaves in the file: Ada written whole, the left hand a "sBmb" where the job put
// one there, and the cash.
Bytes expected_file(Bytes bytes, bool bomb_in_left_hand) {
    const Bytes items[12] = {
        bomb_in_left_hand ? Bytes{20, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0} : Bytes(12, 0),
        Bytes(12, 0),
        {35, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // helm
        {39, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // sunG
        {42, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // radi
        {45, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // kVst
        {53, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 5Vst
        Bytes(12, 0),
        Bytes(12, 0),
        Bytes(12, 0),
        Bytes(12, 0),
        Bytes(12, 0),
    };
    for (std::size_t s = 0; s < 12; ++s) put(bytes, 28 + 12 * s, items[s]);
    put(bytes, 28 + 366, to_bytes("Ada   "));
    put(bytes, 28 + 387, {90, 90, 0});  // health twice, then the byte always 0
    // The byte always 100, then agility, dexterity, wisdom, medical, explosives, mechanical,
    // marksmanship, expert class.
    put(bytes, 28 + 394, {100, 80, 70, 60, 20, 30, 40, 50, 5});
    put(bytes, 28 + 433, {0});      // no camouflage
    put(bytes, 20720, {0, 0, 11});  // the cash bonus
    return bytes;
}

struct SmallTerminalE2eTest : ::testing::Test {
    void start(int cols, int rows) {
        run.write_save({kFileName, original});
        StartOptions options;
        options.cols = cols;
        options.rows = rows;
        run.start(options);
        // The focus starts on SAVE, rows 42 to 46 of the screen: the view shows it.
        ASSERT_TRUE(t.wait_until([&] { return focus_at(U"      SAVE      ").row >= 0; }))
            << t.screen_dump();
        EXPECT_EQ(t.resize_requests(), (std::vector<Size>{{80, 50}}));  // asked once, as ever
    }
    // Where the terminal shows a control's caption between the focus markers; row -1: nowhere.
    Position focus_at(std::u32string_view caption) const {
        const auto at = t.find_text(U"►" + std::u32string(caption) + U"◄");
        return at.value_or(Position{-1, -1});
    }
    ::testing::AssertionResult shows(Position at, std::u32string_view text) {
        if (t.wait_until(
                [&] { return t.text_at(at.col, at.row, static_cast<int>(text.size())) == text; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not at " << at.col << "," << at.row << "\n"
                                             << t.screen_dump();
    }
    // Turns of the wheel over the help text, which scroll the view, not a list.
    void wheel(int turns, bool down, int row = 10) {
        for (int n = 0; n < turns; ++n) {
            if (down)
                t.wheel_down(30, row);
            else
                t.wheel_up(30, row);
        }
    }

    const Bytes original = fixture_bytes();
    EditorRun run;
    PtyTerminal& t = run.term;
};

TEST_F(SmallTerminalE2eTest, TheWholeJobByKeyboardIn80x24) {
    ASSERT_NO_FATAL_FAILURE(start(80, 24));
    // SAVE's caption row 44 shows on the terminal's row 20: the view starts at screen row 24,
    // marked above and below.
    EXPECT_EQ(focus_at(U"      SAVE      "), (Position{1, 20}));
    EXPECT_GE(mark_col(t, 0, U'▲'), 0);
    EXPECT_GE(mark_col(t, 23, U'▼'), 0);

    // Tab to QUIT (the view goes up to the top), the drive list, the file list; the file, Enter.
    t.press(Key::kTab);
    ASSERT_TRUE(t.wait_until([&] {
        return focus_at(U" QUIT ") == Position{72, 2};
    })) << t.screen_dump();
    t.press(Key::kTab);
    t.press(Key::kTab);
    t.press(Key::kDown);
    t.press(Key::kEnter);
    // The editor screen comes up at its top, the first item focused.
    ASSERT_TRUE(shows({kDayCol, 0}, expected_day_line(original)));
    ASSERT_TRUE(t.wait_until([&] {
        return focus_at(U" -- ") == Position{kSlotCol[0], 3};
    })) << t.screen_dump();

    // An edit, then down past the absent soldiers to MENUE on the bottom row, which the view
    // scrolls to, and the cash reward.
    t.send("2");
    ASSERT_TRUE(shows({kSlotCol[0] + 1, caption_row(0)}, U"sBmb"));
    t.press(Key::kDown);  // "Name:"
    t.press(Key::kDown);  // MENUE, row 49 of the screen
    // A focused label shows its whole caption, the cursor on its first letter.
    ASSERT_TRUE(t.wait_until([&] {
        return t.cursor_visible() && t.cursor() == Position{kMenueCol, 23} &&
               t.text_at(kMenueCol, 23, 27) == U"[--------- MENUE ---------]";
    })) << t.screen_dump();
    EXPECT_GE(mark_col(t, 0, U'▲'), 0);
    t.press(Key::kRight);
    t.press(Key::kEnter);
    // The cash reward on: yellow, the ground of the caption while the label has the focus.
    ASSERT_TRUE(t.wait_until([&] { return t.cell(kCashCol + 5, 23).bg == palette(pc::kYellow); }))
        << t.screen_dump();

    // Back on the file screen, the file selected again, Shift-Tab to SAVE, which the view
    // follows down, Enter, F10.
    t.press(Key::kEscape);
    ASSERT_TRUE(t.wait_until([&] { return t.contains("Small window") == false; }));
    t.press(Key::kHome);
    for (int n = 0; n < 3; ++n) t.press(Key::kShiftTab);  // drive list, QUIT, SAVE
    ASSERT_TRUE(t.wait_until([&] { return focus_at(U"      SAVE      ").row >= 0; }))
        << t.screen_dump();
    t.press(Key::kEnter);
    ASSERT_TRUE(t.wait_until([&] { return focus_at(kSaveCaptionSave).row >= 0; }))
        << t.screen_dump();
    t.send(kF10);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_dump();
    const Bytes saved = to_bytes(run.dir.read_file(kFileName));
    const Bytes expected = expected_file(original, true);
    EXPECT_EQ(saved, expected) << byte_diff(saved, expected);
}

TEST_F(SmallTerminalE2eTest, TheWholeJobByMouseIn60x24WithTheViewScrolled) {
    ASSERT_NO_FATAL_FAILURE(start(60, 24));
    // Up to the top of the screen: the help text's frame on row 0, no mark above.
    wheel(9, false);
    ASSERT_TRUE(t.wait_until([&] { return t.text_at(20, 0, 2) == U"┌─"; })) << t.screen_dump();
    EXPECT_EQ(mark_col(t, 0, U'▲'), -1);
    EXPECT_GE(mark_row(t, 59, U'▶'), 0);  // QUIT and the help text's right part lie beyond
    // Three turns down: the view starts at screen row 9, so the file list's first line, row 28,
    // shows on row 19, where a double click loads the saved game.
    wheel(3, true);
    ASSERT_TRUE(shows({1, 28 - 9}, U"SMALL.SAV")) << t.screen_dump();
    t.double_click(3, 28 - 9);
    // The title's right end, the file's name, keeps the view's last columns: the day line
    // shows as far as column 36.
    ASSERT_TRUE(shows({kDayCol, 0}, expected_day_line(original).substr(0, 37 - kDayCol)));
    ASSERT_TRUE(shows({46, 0}, U"[ SMALL.SAV ]"));

    // To the bottom of the editor screen, rows 26 to 49: a click on CASH in the last row.
    wheel(9, true);
    ASSERT_TRUE(shows({kCashCol, 23}, U"[-- 720.896 $ CASH --]"));
    t.click(kCashCol + 5, 23);
    ASSERT_TRUE(t.wait_until([&] { return t.cell(kCashCol + 5, 23).fg == palette(pc::kYellow); }))
        << t.screen_dump();
    EXPECT_TRUE(shows({45, 0}, U"[ SMALL.SAV* ]"));  // the title stays the top row
    t.click(kMenueCol + 5, 23);
    // The file screen, its view on the file list, which holds the focus: rows 19 to 42.
    ASSERT_TRUE(shows({1, 28 - 19}, U"SMALL.SAV"));
    t.click(3, 28 - 19);
    wheel(1, true);  // SAVE's caption, row 44, now on row 22
    ASSERT_TRUE(shows({2, 44 - 22}, U"      SAVE      "));
    t.click(5, 44 - 22);
    ASSERT_TRUE(t.wait_until([&] { return t.find_text(kSaveCaptionSave).has_value(); }))
        << t.screen_dump();

    // QUIT lies in columns 72 to 79: up to the top, then sideways as far as the screen goes.
    wheel(9, false);
    for (int n = 0; n < 4; ++n) t.send("\x1b[<" + std::to_string(kShiftWheelDown) + ";31;11M");
    ASSERT_TRUE(shows({72 - 20, 2}, U"  QUIT  ")) << t.screen_dump();
    EXPECT_GE(mark_row(t, 0, U'◀'), 0);
    t.click(72 - 20 + 3, 2);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_dump();
    const Bytes saved = to_bytes(run.dir.read_file(kFileName));
    const Bytes expected = expected_file(original, false);
    EXPECT_EQ(saved, expected) << byte_diff(saved, expected);
}

}  // namespace
}  // namespace ironmarch::e2e
