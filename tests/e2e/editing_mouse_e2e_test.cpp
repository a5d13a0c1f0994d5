// Clicks on the editor screen as terminals deliver them: several in one read, after a continue,
// in the older mouse encoding; and the bytes one edit sends to the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "edit_save.h"
#include "editor_session.h"
#include "panel_checks.h"

namespace ironmarch::e2e {
namespace {

using namespace editor_screen;

// Quick clicks that reach the editor together, in one read or in writes back to back (a fast
// hand over a slow link), each count.
TEST_F(EditingE2eTest, ClicksArrivingTogetherAllCount) {
    std::string ten;
    for (int k = 0; k < 10; ++k)
        ten += sgr_mouse(MouseButton::kLeft, kSlotCol[9] + 2, caption_row(0), true) +
               sgr_mouse(MouseButton::kLeft, kSlotCol[9] + 2, caption_row(0), false);
    t.send(ten);  // gren: 29 to 34, then the ammunition from 54
    ASSERT_TRUE(item_shows(t, 0, 9, "..3M"));
    for (int k = 0; k < 12; ++k) click_slot(t, 0, 10);  // faKt: 74 to 85
    ASSERT_TRUE(item_shows(t, 0, 10, "rag "));
    // Twelve clicks on two point labels, alternating so that none makes a double click.
    for (int k = 0; k < 6; ++k) {
        click_point(t, 1, 2);
        click_point(t, 1, 3);
    }
    ASSERT_TRUE(point_shows(t, 1, 2, 67));
    ASSERT_TRUE(point_shows(t, 1, 3, 68));
}

// After a continue (the editor sets the terminal's modes and the whole screen again) the mouse
// and the keys work as before. The editor runs as a session leader here, so no shell could
// resume it and the stop itself is discarded: only the continue is seen.
TEST_F(EditingE2eTest, ClicksWorkAfterAContinue) {
    t.send_signal(SIGTSTP);
    t.mark();
    t.send_signal(SIGCONT);
    // The continue is handled once the whole screen has been written again.
    ASSERT_TRUE(t.wait_until([&] { return t.bytes_since_mark() > 5000; })) << t.bytes_since_mark();
    ASSERT_TRUE(t.mouse_reporting() && t.altscreen());
    ASSERT_TRUE(item_shows(t, 0, 9, "gren"));
    click_slot(t, 0, 9);
    ASSERT_TRUE(item_shows(t, 0, 9, "mCoc"));
    t.send("5");  // the clicked button has the focus
    ASSERT_TRUE(item_shows(t, 0, 9, "..38"));
}

// Inside tmux or screen the terminal description asks for the older mouse encoding, three
// bytes after ESC [ M; clicks, double clicks and clicks arriving together work the same.
TEST(EditingE2eOlderMouseTest, ClicksInTheOlderEncodingEditAsWell) {
    const Bytes original = fixture_bytes();
    EditorRun run;
    PtyTerminal& t = run.term;
    StartOptions options;
    options.env = {{"TERM", "tmux-256color"}};
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {{kFileName, original}}, options));
    ASSERT_NO_FATAL_FAILURE(load(t, {kFileName, original}));
    std::string ten;
    for (int k = 0; k < 10; ++k)
        ten += "\x1b[M" + std::string{' ', char(33 + kSlotCol[9] + 2), char(33 + caption_row(0))} +
               "\x1b[M" + std::string{'#', char(33 + kSlotCol[9] + 2), char(33 + caption_row(0))};
    t.send(ten);  // gren: 29 to 34, then the ammunition from 54
    ASSERT_TRUE(item_shows(t, 0, 9, "..3M"));
    double_click_point(t, 4, 2);  // 85 -> 95
    ASSERT_TRUE(point_shows(t, 4, 2, 95));
    click_camouflage(t, 4);
    ASSERT_TRUE(camouflage_shows(t, 4, true));
}

// After the screen has settled, one edit sends the terminal only what it changes: far less
// than the whole screen.
TEST_F(EditingE2eTest, OneEditSendsOnlyWhatChanged) {
    // With synchronized output each frame ends with its end; a frame's last bytes may come in
    // a read of their own after its cells.
    t.send("\x1b[?2026;2$y");  // the answer of a terminal that has the mode
    const auto frame_read = [&] {
        return t.wait_until([&] { return t.output_since_mark().ends_with("\x1b[?2026l"); },
                            std::chrono::milliseconds(1000));
    };
    // A first click, so that the loaded screen has been read whole before counting.
    t.mark();
    click_slot(t, 0, 2);  // helm -> tHel
    ASSERT_TRUE(item_shows(t, 0, 2, "tHel"));
    ASSERT_TRUE(item_focused(t, 0, 2));
    ASSERT_TRUE(frame_read()) << "the frame of the first click never ended";

    struct Edit {
        const char* what;
        std::function<void()> act;
        std::function<std::string()> done;
        std::size_t limit;
    };
    const std::vector<Edit> edits = {
        {"item_click", [&] { click_slot(t, 1, 0); },  // Cknf -> mine, and the focus moves along
         [&] {
             return item_caption(t, 1, 0) == "mine"
                        ? focus_mismatch(t, kSlotCol[0], caption_row(1), kSlotWidth)
                        : "no mine";
         },
         300},
        {"point_click", [&] { click_point(t, 1, 1); },  // 60 -> 61
         [&] {
             return t.text_at_utf8(point_col(1), name_row(1), kPointWidth) == point_text(61)
                        ? ""
                        : "no 61";
         },
         300},
        {"copy",
         [&] { click_copy(t, 3); },  // soldier 0 onto soldier 3: 12 captions, 9 points, camouflage
         [&] {
             return panel_mismatch(t, 3,
                                   {{"micr", "mine", "tHel", "sunG", "radi", "kVst", "5Vst", ".357",
                                     "-?\?-", "gren", "faKt", "knif"},
                                    "LLLLL",
                                    {9, 100, 50, 40, 30, 20, 10, 5, 80},
                                    true,
                                    "Egil  "});
         },
         1500},
    };
    std::string counts;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        t.mark();
        edit.act();
        ASSERT_TRUE(settles(t, edit.done));
        ASSERT_TRUE(frame_read()) << "the edit's frame never ended";
        const std::size_t bytes = t.bytes_since_mark();
        RecordProperty(std::string("bytes_") + edit.what, std::to_string(bytes));
        counts += std::string(counts.empty() ? "" : ", ") + edit.what + " " + std::to_string(bytes);
        EXPECT_LT(bytes, edit.limit) << "an edit repaints far more than it changes";
    }
    std::cout << "[ bytes    ] " << counts << "\n";
}

}  // namespace
}  // namespace ironmarch::e2e
