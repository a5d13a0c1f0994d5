// The colours a user meets, end to end: the PC's own colours where the terminal has 256 or
// 24-bit colours, the terminal's own with --colours=terminal, none with NO_COLOR or
// --colours=none; an absent soldier apart from a present one on a vt100; and the exact
// bytes that give the terminal back after the last frame.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
using namespace editor_screen;

// The help text is yellow on red: how each setting shows it.
TEST(ColoursE2eTest, EachSettingShowsTheHelpTextInItsColours) {
    using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;
    // The PC's yellow on red from the 256-colour palette, as direct colours, none at all.
    const Look pc{227, 124, -1, -1, false, false};
    const Look direct{-2, -2, 0xFFFF55, 0xAA0000, false, false};
    const Look plain{-1, -1, -1, -1, true, true};
    const struct {
        const char* what;
        Env env;
        std::vector<std::string> args;
        Look look;
    } cases[] = {
        {"xterm-256color", {}, {}, pc},
        {"COLORTERM=truecolor", {{"COLORTERM", "truecolor"}}, {}, direct},
        {"COLORTERM=24bit", {{"COLORTERM", "24bit"}}, {}, direct},
        {"--colours=terminal",
         {{"COLORTERM", "truecolor"}},
         {"--colours=terminal"},
         {11, 1, -1, -1, false, false}},
        {"NO_COLOR=1", {{"NO_COLOR", "1"}}, {}, plain},
        {"NO_COLOR empty", {{"NO_COLOR", ""}}, {}, pc},
        {"NO_COLOR=1 --colours=pc", {{"NO_COLOR", "1"}}, {"--colours=pc"}, pc},
        {"--colours=none", {}, {"--colours=none"}, plain},
        {"xterm: 8 colours", {{"TERM", "xterm"}}, {}, {3, 1, -1, -1, true, false}},
        {"Debian's xterm: TERM=xterm, XTERM_VERSION set",
         {{"TERM", "xterm"}, {"XTERM_VERSION", "XTerm(379)"}},
         {},
         pc},
        {"VTE: TERM=xterm, VTE_VERSION set",
         {{"TERM", "xterm"}, {"VTE_VERSION", "7006"}},
         {},
         direct},
        {"xterm --colours=pc with COLORTERM",
         {{"TERM", "xterm"}, {"COLORTERM", "truecolor"}},
         {},
         direct},
        {"vt100", {{"TERM", "vt100"}, {"COLORTERM", "truecolor"}}, {}, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRun run;
        StartOptions options;
        options.env = c.env;
        options.working_directory = run.dir.root();
        std::vector<std::string> command = {IRONMARCH_EDITOR};
        command.insert(command.end(), c.args.begin(), c.args.end());
        run.term.start(command, options);
        PtyTerminal& t = run.term;
        ASSERT_TRUE(t.wait_until([&] {
            return t.text_at_utf8(kHelpCol, 4, 20) == "- Choose a saved gam";
        })) << t.screen_dump();
        expect_look(t.cell(kHelpCol, 4), c.look);
        t.send_signal(SIGTERM);
        EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
    }
}

TEST(ColoursE2eTest, AWrongColoursArgumentIsAUsageError) {
    EditorRun run;
    StartOptions options;
    options.separate_stderr = true;
    options.working_directory = run.dir.root();
    run.term.start({IRONMARCH_EDITOR, "--colours=rainbow"}, options);
    EXPECT_EQ(run.term.wait_exit(), 2);
    EXPECT_NE(run.term.stderr_text().find("invalid argument 'rainbow' for '--colours'"),
              std::string::npos)
        << run.term.stderr_text();
}

// On a vt100, without colours and without dim, an absent soldier's panel blinks where a
// present soldier's does not.
TEST(ColoursE2eTest, OnAVt100AnAbsentSoldierLooksUnlikeAPresentOne) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();  // soldier 2 is absent
    run.write_save(demo);
    StartOptions options;
    options.env = {{"TERM", "vt100"}};
    options.working_directory = run.dir.root();
    run.term.start({IRONMARCH_EDITOR, demo.file_name}, options);
    PtyTerminal& t = run.term;
    ASSERT_TRUE(t.wait_until([&] {
        return t.text_at_utf8(kNameLabelCol, name_row(2), 5) == "Name:";
    })) << t.screen_dump();
    for (int col : {kNameLabelCol, kSlotCol[0] + 1, point_col(1) + 1}) {
        SCOPED_TRACE(col);
        const Cell present = t.cell(col, name_row(1));
        const Cell absent = t.cell(col, name_row(2));
        EXPECT_FALSE(present.blink);
        EXPECT_TRUE(absent.blink);
        EXPECT_EQ(absent.reverse, present.reverse);
    }
    t.send_signal(SIGTERM);
    EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
}

// After the last frame the editor writes exactly the bytes that give the terminal back
// (xterm-256color): synchronized output ended, attributes reset, the cursor shown, bracketed
// paste and mouse reporting off, the normal screen back.
TEST(ColoursE2eTest, TheBytesAfterTheLastFrameGiveTheTerminalBack) {
    const std::string restore =
        "\x1b[?2026l\x1b[m"         // synchronized output ended, attributes reset
        "\x1b[?12l\x1b[?25h"        // cnorm
        "\x1b[?2004l"               // bracketed paste off
        "\x1b[?1006l\x1b[?1000l"    // mouse reporting off
        "\x1b[?1049l\x1b[23;0;0t";  // rmcup
    for (const bool synchronized : {true, false}) {
        for (const bool quit : {true, false}) {
            SCOPED_TRACE(std::string(synchronized ? "synchronized" : "plain") +
                         (quit ? ", QUIT" : ", SIGTERM"));
            EditorRun run;
            run.write_save(savegen::demo_save());
            run.start();
            PtyTerminal& t = run.term;
            ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
            if (synchronized) t.send("\x1b[?2026;2$y");
            // A frame, and the whole of it read, before the end.
            t.mark();
            const auto row = file_list_row(t, U"DEMO.SAV");
            ASSERT_TRUE(row);
            t.click(2, *row);
            // The frame is one small write: read whole once it shows (and, synchronized, ended).
            ASSERT_TRUE(t.wait_until([&] {
                return name_label(t) == U"DEMO.SAV" &&
                       (!synchronized || t.output_since_mark().ends_with("\x1b[?2026l"));
            })) << ::testing::PrintToString(std::string(t.output_since_mark()));
            t.mark();
            if (quit) {
                t.send("\x1b[21~");  // F10
                EXPECT_EQ(t.wait_exit(), 0);
            } else {
                t.send_signal(SIGTERM);
                EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
            }
            EXPECT_EQ(std::string(t.output_since_mark()), restore)
                << ::testing::PrintToString(std::string(t.output_since_mark()));
        }
    }
}

}  // namespace
}  // namespace ironmarch::e2e
