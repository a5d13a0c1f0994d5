// The editor's hold on the terminal, end to end: flow control off, terminals that cannot show
// a screen refused, a large paste kept to the name box, a stop and continue from a job-control
// shell, synchronized output once the terminal reports it. The signals that end the editor
// are in signals_e2e_test.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>

#include "editor_session.h"
#include "support/test_case.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
using namespace editor_screen;
using Clock = std::chrono::steady_clock;

TEST(TerminalE2eTest, CtrlSDoesNotFreezeTheScreen) {
    EditorRun run;
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {savegen::demo_save()}));
    PtyTerminal& t = run.term;
    t.send("\x13");  // Ctrl-S: with flow control on, the editor's output would stop here
    const auto row = file_list_row(t, U"DEMO.SAV");
    ASSERT_TRUE(row);
    t.click(2, *row);
    EXPECT_TRUE(t.wait_until([&] { return name_label(t) == U"DEMO.SAV"; })) << t.screen_dump();
    t.send("\x11");  // Ctrl-Q changes nothing either
    t.click(kQuitCol + 3, kQuitCaptionRow);
    EXPECT_EQ(t.wait_exit(), 0);
}

// A terminal that shrinks below 80 x 50 shows the top of the screen, a mark on its bottom edge,
// and goes on taking input; once large enough again the screen is drawn whole, centred, with
// everything as it was, and the key bar below it where a row is to spare.
TEST(TerminalE2eTest, AShrunkTerminalShowsAViewAndAGrownOneTheCentredScreen) {
    EditorRun run;
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {savegen::demo_save()}));
    PtyTerminal& t = run.term;
    const auto row = file_list_row(t, U"DEMO.SAV");
    ASSERT_TRUE(row);
    t.click(2, *row);
    ASSERT_TRUE(t.wait_until([&] { return name_label(t) == U"DEMO.SAV"; }));

    // The focused file list (rows 28 to 41) stays wholly in view, clear of the bottom edge's
    // mark: the view moves down by three rows.
    t.resize(80, 40);
    ASSERT_TRUE(t.wait_until([&] {
        return t.text_at(kListCol, *row - 3, 8) == U"DEMO.SAV" && mark_col(t, 0, U'▲') >= 0 &&
               mark_col(t, 39, U'▼') >= 0;
    })) << t.screen_dump();
    // The wheel over the help text brings the bottom of the screen, the name label, into view.
    for (int turn = 0; turn < 4; ++turn) t.wheel_down(40, 20);
    ASSERT_TRUE(t.wait_until([&] {
        return t.text_at(kListCol + 1, kNameRow - 10, 8) == U"DEMO.SAV" &&
               mark_col(t, 0, U'▲') >= 0;
    })) << t.screen_dump();

    // Centred with the key bar on the row below it: 51 rows in 56.
    t.resize(100, 56);
    const int left = 10, top = 2;
    const std::u32string line(50, U'─');
    ASSERT_TRUE(t.wait_until([&] {
        return t.text_at(left + 20, top, 52) == U'┌' + line + U'┐' &&
               t.text_at(left + kListCol + 1, top + kNameRow, 8) == U"DEMO.SAV";
    })) << t.screen_dump();
    EXPECT_EQ(t.cell(left - 1, top).ch, U' ');
    EXPECT_EQ(t.text_at(left, top + 50, 27), U"EnterLoad  EscBack  F10Quit");
    EXPECT_EQ(t.cell(left, top + 50).fg, palette(pc::kBrightWhite));
    EXPECT_EQ(t.cell(left + 5, top + 50).bg, palette(pc::kCyan));
    t.click(left + kQuitCol + 3, top + kQuitCaptionRow);
    EXPECT_EQ(t.wait_exit(), 0) << t.screen_dump();
}

// The help text, yellow on red, as terminals of each kind show it: the PC's colours from the
// fixed 256-colour palette, the terminal's own colours,
// the dark hue with bold on 8 colours, bold on reverse without colours; the frame in ASCII
// under a locale that is not UTF-8.
TEST(TerminalE2eTest, EachKindOfTerminalShowsTheScreenAsItCan) {
    const struct {
        const char* term;
        const char* locale;
        char32_t corner;
        Look look;
    } cases[] = {
        {"xterm-256color", "C.UTF-8", U'┌', {227, 124, -1, -1, false, false}},
        {"xterm", "C.UTF-8", U'┌', {3, 1, -1, -1, true, false}},
        {"linux", "C.UTF-8", U'┌', {3, 1, -1, -1, true, false}},
        {"vt100", "C.UTF-8", U'┌', {-1, -1, -1, -1, true, true}},
        {"xterm-256color", "C", U'+', {227, 124, -1, -1, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " " + c.locale);
        EditorRun run;
        StartOptions options;
        options.env = {{"TERM", c.term}, {"LANG", c.locale}, {"LC_ALL", c.locale}};
        run.start(options);
        PtyTerminal& t = run.term;
        ASSERT_TRUE(t.wait_until([&] {
            return t.cell(20, 0).ch == c.corner &&
                   t.text_at_utf8(kHelpCol, 4, 20) == "- Choose a saved gam";
        })) << t.screen_dump();
        expect_look(t.cell(kHelpCol, 4), c.look);
        t.send_signal(SIGTERM);
        EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
    }
}

TEST(TerminalE2eTest, TerminalsThatCannotShowAScreenAreRefused) {
    // TERM, and what the refusal says.
    const testing::TestCase<const char*, const char*> cases[] = {
        {"dumb", "the terminal type \"dumb\" cannot move the cursor"},
        {"no-such-terminal-42", "unknown terminal type \"no-such-terminal-42\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EditorRun run;
        StartOptions options;
        options.env = {{"TERM", c.in}};
        options.separate_stderr = true;
        run.start(options);
        PtyTerminal& t = run.term;
        ASSERT_EQ(t.wait_exit(), 1) << t.screen_dump();
        EXPECT_NE(t.stderr_text().find(c.out), std::string::npos) << t.stderr_text();
        EXPECT_EQ(t.output(), "") << "wrote to a terminal it cannot drive";
    }
}

TEST(TerminalE2eTest, ALargePasteGoesIntoTheNameBoxQuicklyAndChangesNothingElse) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {demo}));
    PtyTerminal& t = run.term;
    ASSERT_NO_FATAL_FAILURE(load(t, demo));
    t.click(kNameBoxCol, name_row(1));  // the cursor to the start of soldier 1's name
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == Position{kNameBoxCol, name_row(1)}; }));
    const Snapshot before = snapshot(t);
    // 100 KB that would edit half the screen as keys: digits jump items, Tab moves the focus,
    // Enter clicks.
    std::string text = "Qx";
    while (text.size() < 100 * 1024) text += "\t1\r9 zap\t\t5\n";
    const auto start = Clock::now();
    t.send("\x1b[200~" + text + "\x1b[201~");
    ASSERT_TRUE(t.wait_until([&] {
        // "Qx19 z" went in before the name; the box scrolled by one to keep the cursor in it.
        return t.text_at(kNameBoxCol, name_row(1), kNameBoxWidth).starts_with(U"x19 z");
    })) << t.screen_dump();
    const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::cout << "[ paste    ] 100 KB into the name box shown after " << ms << " ms\n";
    EXPECT_LT(ms, 500.0);
    // Nothing but the name box changed: the rest of the screen is cell for cell as before.
    const Snapshot after = snapshot(t);
    Snapshot before_rest = before, after_rest = after;
    for (int col = kNameBoxCol; col < kNameBoxCol + kNameBoxWidth; ++col)
        before_rest[name_row(1) * 80 + col] = after_rest[name_row(1) * 80 + col] = {};
    // The title's end too, where the file name gains the mark of an unsaved edit.
    EXPECT_NE(t.text_at(57, 0, 22).find(U"* ]"), std::u32string::npos) << t.screen_dump();
    for (int col = 57; col < 80; ++col) before_rest[col] = after_rest[col] = {};
    EXPECT_EQ(snapshot_diff(before_rest, after_rest, 80), "");
}

// As a shell with job control runs it: the editor in a process group of its own, in the
// foreground of the terminal, under a parent. Ctrl-Z stops it with the terminal given back
// to the shell; fg continues it with the whole screen drawn again and its modes set.
TEST(TerminalE2eTest, CtrlZStopsUnderAShellAndFgContinuesWithAFullRedraw) {
    testing::TempTree dir;
    PtyTerminal t;
    StartOptions options;
    options.working_directory = dir.path();
    // The editor is named by a variable, so that the shell's report of the stopped job stays
    // on one row however long the build's path is.
    options.env = {{"PS1", "ready$ "}, {"HISTFILE", "/dev/null"}, {"EDITOR_BIN", IRONMARCH_EDITOR}};
    t.start({"/bin/bash", "--norc", "--noprofile", "-i"}, options);
    ASSERT_TRUE(t.wait_for_text("ready$ ")) << t.screen_dump();
    // The modes the shell keeps while it reads a line: those it has again after the job.
    const termios shell = t.modes();
    t.send("\"$EDITOR_BIN\"\r");
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();

    t.mark();
    t.send("\x1a");  // Ctrl-Z
    // The shell reports the stop and prompts again below the line that started the editor.
    ASSERT_TRUE(t.wait_until([&] {
        const auto stopped = t.find_text("Stopped");
        return !t.altscreen() && stopped && t.row_utf8(stopped->row + 1).starts_with("ready$ ");
    })) << t.screen_dump();
    EXPECT_TRUE(restored(t, t.output_since_mark(), shell));

    t.mark();
    t.send("fg\r");
    // A full redraw: the screen cleared and written whole.
    ASSERT_TRUE(t.wait_until([&] {
        return file_screen_ready(t) && t.output_since_mark().find("\x1b[2J") != std::string::npos;
    })) << t.screen_dump();
    EXPECT_EQ(t.mouse_mode(), MouseMode::kClick);
    // Keys and the mouse work again: the terminal is in the editor's modes.
    t.mark();
    t.click(kQuitCol + 3, kQuitCaptionRow);
    // The shell prompts again below the line that continued the editor.
    ASSERT_TRUE(t.wait_until([&] {
        const auto continued = t.find_text("ready$ fg");
        if (t.altscreen() || !continued) return false;
        for (int row = continued->row + 1; row < t.rows(); ++row)
            if (t.row_utf8(row).starts_with("ready$ ")) return true;
        return false;
    })) << t.screen_dump();
    EXPECT_TRUE(restored(t, t.output_since_mark(), shell));
    t.send("exit\r");
    EXPECT_EQ(t.wait_exit(), 0);
}

TEST(TerminalE2eTest, FramesAreSynchronizedOnceTheTerminalReportsTheMode) {
    EditorRun run;
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {savegen::demo_save()}));
    PtyTerminal& t = run.term;
    // The query went out with the first frame, which did not wait for an answer.
    EXPECT_NE(t.output().find("\x1b[?2026$p"), std::string::npos);
    EXPECT_EQ(t.output().find("\x1b[?2026h"), std::string::npos);
    t.send("\x1b[?2026;2$y");  // the answer of a terminal that has the mode
    t.mark();
    const auto row = file_list_row(t, U"DEMO.SAV");
    ASSERT_TRUE(row);
    t.click(2, *row);
    ASSERT_TRUE(t.wait_until([&] { return t.output_since_mark().ends_with("\x1b[?2026l"); }))
        << ::testing::PrintToString(std::string(t.output_since_mark()));
    EXPECT_TRUE(t.output_since_mark().starts_with("\x1b[?2026h"));
    t.send_signal(SIGTERM);
    ASSERT_EQ(t.wait_exit(), 128 + SIGTERM);
    // Restoring ends synchronized output too, after the last frame that began it.
    EXPECT_GT(t.output().rfind("\x1b[?2026l\x1b[m"), t.output().rfind("\x1b[?2026h"));
}

}  // namespace
}  // namespace ironmarch::e2e
