// The way back to the edits, end to end: two edits, MENUE, Esc back to the editor screen with
// both, Ctrl-U undoes the last one (a double click, one step), MENUE, SAVE, F10; the file
// holds the first edit only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit_save.h"
#include "editor_session.h"
#include "panel_checks.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace editor_screen;

constexpr std::string_view kUndo = "\x15";  // Ctrl-U
constexpr std::string_view kF10 = "\x1b[21~";

TEST_F(EditingE2eTest, EscBackKeepsTheEditsAndTheirHistoryAndSavingWritesWhatIsLeft) {
    click_point(t, 1, 1);  // Cato's marksmanship 60 -> 61
    ASSERT_TRUE(point_shows(t, 1, 1, 61));
    double_click_point(t, 4, 2);  // Freya's mechanical 85 -> 95
    ASSERT_TRUE(point_shows(t, 4, 2, 95));

    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    t.press(Key::kEscape);
    ASSERT_TRUE(t.wait_until([&] { return day_line_shown(t, original); })) << t.screen_dump();
    ASSERT_TRUE(point_shows(t, 1, 1, 61));
    ASSERT_TRUE(point_shows(t, 4, 2, 95));
    t.send(kUndo);  // the whole double click
    ASSERT_TRUE(point_shows(t, 4, 2, 85));
    ASSERT_TRUE(point_shows(t, 1, 1, 61));

    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    EXPECT_EQ(name_label(t), from_utf8(kFileName));
    t.click(9, file_screen::kSaveCaptionRow);
    ASSERT_TRUE(t.wait_until([&] { return save_caption(t) == kSaveCaptionSave; }))
        << t.screen_dump();
    t.send(kF10);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_dump();

    // Cato's record starts at 540, his marksmanship at 540 + 401. Dagny's 3Vst lost pockets 4
    // and 5 at loading (record 1052, slots 10 and 11): a save writes them empty.
    Bytes expected = original;
    expected.at(941) = 61;
    for (std::size_t k = 1052 + 12 * 10; k < 1052 + 12 * 12; ++k) expected.at(k) = 0;
    const Bytes saved = to_bytes(run.dir.read_file(kFileName));
    EXPECT_EQ(byte_diff(saved, expected), "");
}

}  // namespace
}  // namespace ironmarch::e2e
