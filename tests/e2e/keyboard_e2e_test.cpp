// The editor by keyboard alone: the built editor in the pseudo-terminal, reached, loaded,
// edited in every way the editor screen offers, saved and left with the key bytes a terminal
// sends and never a mouse report; the file compared byte by byte with the bytes written out
// by hand below. Also Esc, F1 and F10 where they act and where they do nothing.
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

const std::string kFileName = "KEYS.SAV";
constexpr std::size_t kFileLength = 24576;
// The function keys as xterm sends them.
constexpr std::string_view kF1 = "\x1bOP";
constexpr std::string_view kF10 = "\x1b[21~";

// Soldier 0 "Ada" (hands empty and mine, helm, sunG, radi, kVst, 5Vst, no pockets used) and
// soldier 1 "Bob" (a 5Vst, so no pocket of his is lost); the other six are absent.
Bytes fixture_bytes() {
    savegen::SaveBuilder b = patterned_save(kFileLength);
    b.day(3).header_text("Keyboard drill");
    const std::uint8_t ada[12] = {0, 17, 35, 39, 42, 45, 53, 0, 0, 0, 0, 0};
    for (int s = 0; s < 12; ++s) b.item(0, s, ada[s]);
    b.name(0, "Ada").camouflage(0, 0);
    b.name(1, "Bob").item(1, 6, 53);
    for (int i = 2; i < 8; ++i) b.byte(28 + 512 * static_cast<std::size_t>(i) + 366, 0);
    return b.bytes();
}

// What the session must leave in the file: both soldiers written whole, by hand.
Bytes expected_file(Bytes bytes) {
    // Both soldiers carry the same items and points: soldier 1 got them by the copy.
    const Bytes items[12] = {
        {20, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // sBmb by the digit 2
        {20, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // mine -> sBmb by Enter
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
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t r = 28 + 512 * i;
        for (std::size_t s = 0; s < 12; ++s) put(bytes, r + 12 * s, items[s]);
        // Health 100 -> 0 -> 9 twice over (387 and 388), 0, 100, then agility 0, dexterity to
        // marksmanship 100, expert class 9: "Name:" and the two point keys.
        put(bytes, r + 387, {9, 9, 0});
        put(bytes, r + 394, {100, 0, 100, 100, 100, 100, 100, 100, 9});
        put(bytes, r + 433, {255});  // camouflage on, and copied
    }
    put(bytes, 28 + 366, to_bytes("Xada  "));
    put(bytes, 540 + 366, to_bytes("Bob   "));
    put(bytes, 20720, {0, 0, 11});  // the cash bonus
    return bytes;
}

// The focus on a control: one pair of markers on the screen, at the two ends of its middle
// row (one marker on a one-column control).
::testing::AssertionResult focus_on(PtyTerminal& t, int col, int row, int width) {
    bool ok = t.wait_until([&] {
        int markers = 0;
        for (int r = 0; r < t.rows(); ++r)
            for (int c = 0; c < t.cols(); ++c)
                if (t.cell(c, r).ch == U'►') ++markers;
        return markers == 1 && t.cell(col, row).ch == U'►' &&
               (width == 1 || t.cell(col + width - 1, row).ch == U'◄');
    });
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no focus at " << col << "," << row << "\n"
                                         << t.screen_dump();
}

// The focus on a label: its caption in reverse video, ground in the label's fore colour, the
// cursor on its first letter, and no marker anywhere to cover a letter.
::testing::AssertionResult label_focused(PtyTerminal& t, int col, int row, int ground) {
    bool ok = t.wait_until([&] {
        return !t.contains("►") && t.cursor_visible() && t.cursor() == Position{col, row} &&
               t.cell(col, row).bg == palette(ground);
    });
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no focused label at " << col << "," << row << "\n"
                                         << t.screen_dump();
}

::testing::AssertionResult item_focused(PtyTerminal& t, int soldier, int slot) {
    return focus_on(t, kSlotCol[static_cast<std::size_t>(slot)], caption_row(soldier), kSlotWidth);
}
::testing::AssertionResult point_focused(PtyTerminal& t, int soldier, int attribute) {
    return label_focused(t, point_col(attribute), name_row(soldier), pc::kLightGreen);
}

::testing::AssertionResult shows(PtyTerminal& t, int col, int row, std::string_view text) {
    if (t.wait_until(
            [&] { return t.text_at_utf8(col, row, static_cast<int>(text.size())) == text; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no \"" << text << "\" at " << col << "," << row << "\n"
                                         << t.screen_dump();
}

::testing::AssertionResult back_colour(PtyTerminal& t, int col, int row, int pc_colour) {
    if (t.wait_until([&] { return t.cell(col, row).bg == palette(pc_colour); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "back colour " << t.cell(col, row).bg << " at " << col
                                         << "," << row << ", expected " << palette(pc_colour);
}

struct KeyboardE2eTest : StartedOnFileScreen {
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start({{kFileName, original}})); }
    // From the file screen as it starts: Tab to the file list, Down to the file, Enter.
    void load_by_keys() {
        ASSERT_TRUE(focus_on(t, file_screen::kListCol, file_screen::kSaveCaptionRow,
                             file_screen::kListWidth));
        for (int n = 0; n < 3; ++n) t.press(Key::kTab);  // QUIT, the drive list, the file list
        t.press(Key::kDown);
        ASSERT_TRUE(t.wait_until([&] { return name_label(t) == U"KEYS.SAV"; })) << t.screen_dump();
        t.press(Key::kEnter);
        ASSERT_TRUE(t.wait_until([&] { return day_line_shown(t, original); })) << t.screen_dump();
        ASSERT_TRUE(item_focused(t, 0, 0));
    }

    const Bytes original = fixture_bytes();
};

TEST_F(KeyboardE2eTest, EveryEditBySaveAndQuitWithoutAMouse) {
    ASSERT_NO_FATAL_FAILURE(load_by_keys());
    {
        SCOPED_TRACE("items: a digit jump and Enter");
        t.send("2");
        ASSERT_TRUE(shows(t, kSlotCol[0] + 1, caption_row(0), "sBmb"));
        t.press(Key::kRight);
        ASSERT_TRUE(item_focused(t, 0, 1));
        t.press(Key::kEnter);  // mine skips 18 and 19
        ASSERT_TRUE(shows(t, kSlotCol[1] + 1, caption_row(0), "sBmb"));
    }
    {
        SCOPED_TRACE("\"Name:\", then a point label by Space and the double-click key");
        t.press(Key::kLeft);
        t.press(Key::kDown);
        ASSERT_TRUE(label_focused(t, kNameLabelCol, name_row(0), pc::kBlack));
        ASSERT_TRUE(shows(t, kNameLabelCol, name_row(0), "Name:"));
        t.press(Key::kEnter);  // every point to the maximum
        ASSERT_TRUE(shows(t, point_col(0), name_row(0), " 9    "));
        ASSERT_TRUE(shows(t, point_col(8), name_row(0), " 100  "));
        t.press(Key::kUp);
        t.press(Key::kRight);
        t.press(Key::kRight);
        t.press(Key::kDown);  // from the head button to health below it
        ASSERT_TRUE(point_focused(t, 0, 8));
        t.send(" ");  // 100 wraps to 0
        ASSERT_TRUE(shows(t, point_col(8) + 1, name_row(0), "0  "));
        t.send("+");  // nine more
        ASSERT_TRUE(shows(t, point_col(8) + 1, name_row(0), "9  "));
        t.press(Key::kRight);
        ASSERT_TRUE(point_focused(t, 0, 7));
        t.send(" ");  // agility 100 wraps to 0
        ASSERT_TRUE(shows(t, point_col(7) + 1, name_row(0), "0  "));
    }
    {
        SCOPED_TRACE("camouflage");
        t.press(Key::kRight);
        t.press(Key::kUp);  // from dexterity to the camouflage field above it
        ASSERT_TRUE(label_focused(t, kCamouflageCol, panel_top(0) + 1, pc::kBlack));
        t.press(Key::kEnter);
        // Below the focused caption "C" the strip shows its colour as ever.
        ASSERT_TRUE(back_colour(t, kCamouflageCol, panel_top(0) + 2, pc::kRed));
    }
    {
        SCOPED_TRACE("\"S\" by keys: round its three modes, then \"C\" copies soldier 0 onto 1");
        for (int n = 0; n < 8; ++n) t.press(Key::kRight);  // body to nr.5, then "S"
        ASSERT_TRUE(focus_on(t, kSourceCol, panel_top(0) + 1, kSourceWidth));
        const int modes[] = {pc::kMagenta, pc::kBrown, pc::kRed};
        for (int colour : modes) {
            t.press(Key::kEnter);
            ASSERT_TRUE(back_colour(t, kSourceCol + 1, panel_top(0), colour));
        }
        t.press(Key::kDown);
        t.press(Key::kDown);
        t.press(Key::kDown);
        ASSERT_TRUE(focus_on(t, kSourceCol, name_row(1), kSourceWidth));
        t.press(Key::kEnter);
        ASSERT_TRUE(shows(t, kSlotCol[0] + 1, caption_row(1), "sBmb"));
        ASSERT_TRUE(shows(t, point_col(8), name_row(1), " 9    "));
        ASSERT_TRUE(back_colour(t, kCamouflageCol, panel_top(1) + 1, pc::kRed));
    }
    {
        SCOPED_TRACE("the name, typed");
        t.press(Key::kLeft);  // to expert class of soldier 1
        ASSERT_TRUE(point_focused(t, 1, 0));
        t.press(Key::kUp);                                // nr.5 of soldier 1
        t.press(Key::kUp);                                // expert class of soldier 0
        for (int n = 0; n < 9; ++n) t.press(Key::kLeft);  // along the points to the name box
        ASSERT_TRUE(t.wait_until([&] {
            return t.cursor_visible() && t.cursor() == Position{kNameBoxCol, name_row(0)} &&
                   !t.contains("►");
        })) << t.screen_dump();
        t.press(Key::kHome);
        t.send("X");
        ASSERT_TRUE(shows(t, kNameBoxCol, name_row(0), "XAda  "));
    }
    {
        SCOPED_TRACE("cash, from the name box down to the bottom row");
        t.press(Key::kDown);  // soldier 1's right hand
        t.press(Key::kDown);  // his name box
        t.press(Key::kDown);  // past the absent soldiers' panels to MENUE
        ASSERT_TRUE(label_focused(t, kMenueCol, kBottomRow, pc::kLightRed));
        t.press(Key::kRight);
        ASSERT_TRUE(label_focused(t, kCashCol, kBottomRow, pc::kLightRed));
        t.press(Key::kEnter);
        // The yellow of the bonus shows as the ground of the focused caption.
        ASSERT_TRUE(t.wait_until([&] {
            return t.cell(kCashCol + 5, kBottomRow).bg == palette(pc::kYellow);
        })) << t.screen_dump();
    }
    {
        SCOPED_TRACE("Esc back to the file screen, the file selected, SAVE, F10");
        t.press(Key::kEscape);
        ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
        t.press(Key::kHome);  // the file list kept the focus: select the file again
        ASSERT_TRUE(t.wait_until([&] { return name_label(t) == U"KEYS.SAV"; }));
        for (int n = 0; n < 3; ++n) t.press(Key::kShiftTab);  // drive list, QUIT, SAVE
        ASSERT_TRUE(focus_on(t, file_screen::kListCol, file_screen::kSaveCaptionRow,
                             file_screen::kListWidth));
        t.press(Key::kEnter);
        ASSERT_TRUE(t.wait_until([&] { return save_caption(t) == kSaveCaptionSave; }))
            << t.screen_dump();
        t.send(kF10);
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_dump();
    }
    const Bytes saved = to_bytes(run.dir.read_file(kFileName));
    const Bytes expected = expected_file(original);
    EXPECT_EQ(saved, expected) << byte_diff(saved, expected);
}

TEST_F(KeyboardE2eTest, EscF1AndF10ActWhereTheyBelongAndNowhereElse) {
    // On the file screen before any load Esc and F1 do nothing.
    t.press(Key::kEscape);
    t.send(kF1);
    t.press(Key::kTab);  // a key that shows: everything before it was read
    ASSERT_TRUE(
        focus_on(t, file_screen::kQuitCol, file_screen::kQuitCaptionRow, file_screen::kQuitWidth));
    EXPECT_TRUE(t.running());
    EXPECT_TRUE(file_screen_ready(t));
    t.press(Key::kShiftTab);
    ASSERT_NO_FATAL_FAILURE(load_by_keys());

    // The editor screen: F10 does nothing, F1 opens EXPLAIN with the focus on "ok".
    t.send(kF10);
    t.press(Key::kRight);
    ASSERT_TRUE(item_focused(t, 0, 1));
    EXPECT_TRUE(t.running());
    t.send(kF1);
    ASSERT_TRUE(t.wait_for_text("left / righ(t) = hands")) << t.screen_dump();
    ASSERT_TRUE(focus_on(t, 2, 48, 24));
    // The explain screen: F1 and F10 do nothing, Esc goes back to the editor as it was.
    t.send(kF1);
    t.send(kF10);
    t.press(Key::kEscape);
    ASSERT_TRUE(t.wait_until([&] { return day_line_shown(t, original); })) << t.screen_dump();
    ASSERT_TRUE(item_focused(t, 0, 1));
    EXPECT_TRUE(t.running());
    // Esc on the editor screen shows the file screen, never quits; Esc there goes back to
    // the team, the focus where it was.
    t.press(Key::kEscape);
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
    t.press(Key::kEscape);
    ASSERT_TRUE(t.wait_until([&] { return day_line_shown(t, original); })) << t.screen_dump();
    ASSERT_TRUE(item_focused(t, 0, 1));
    t.press(Key::kEscape);
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
    t.send(kF10);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_dump();
    EXPECT_EQ(to_bytes(run.dir.read_file(kFileName)), original);
}

}  // namespace
}  // namespace ironmarch::e2e
