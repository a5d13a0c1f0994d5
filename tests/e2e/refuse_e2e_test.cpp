// What the editor refuses, end to end: a terminal whose cursor addressing is not the ANSI
// form it sends, and control bytes from the environment or the command line on standard
// error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

// Whether text holds a control character (an escape, a bell ...) other than the line end.
bool has_control(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\n') || b == 0x7F;
    });
}

TEST(RefuseE2eTest, ATerminalWithAnotherCursorAddressingIsRefused) {
    EditorRun run;
    StartOptions options;
    options.env = {{"TERM", "vt52"}};
    options.separate_stderr = true;
    run.start(options);
    PtyTerminal& t = run.term;
    ASSERT_EQ(t.wait_exit(), 1) << t.screen_dump();
    EXPECT_NE(t.stderr_text().find("the terminal type \"vt52\" moves the cursor"),
              std::string::npos)
        << t.stderr_text();
    EXPECT_EQ(t.output(), "") << "wrote to a terminal it cannot drive";
}

TEST(RefuseE2eTest, ControlBytesFromTheEnvironmentOrTheCommandLineReachStandardErrorEscaped) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::optional<std::string> term;
        int status;
        const char* shown;  // what stands in the message instead
    };
    const Case cases[] = {
        {"an unknown option",
         {"--\x1b]2;X\x07"},
         std::nullopt,
         2,
         "unrecognized option '--\\x1B]2;X\\x07'"},
        {"an extra operand", {"A.SAV", "\x1b[2J"}, std::nullopt, 2, "extra operand '\\x1B[2J'"},
        {"an invalid short option", {"-\x1b"}, std::nullopt, 2, "invalid option -- '\\x1B'"},
        {"TERM", {}, "\x1b]2;X\x07", 1, "unknown terminal type \"\\x1B]2;X\\x07\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRun run;
        StartOptions options;
        options.separate_stderr = true;
        if (c.term) options.env = {{"TERM", *c.term}};
        std::vector<std::string> argv = {IRONMARCH_EDITOR};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        run.term.start(argv, options);
        PtyTerminal& t = run.term;
        ASSERT_EQ(t.wait_exit(), c.status);
        EXPECT_FALSE(has_control(t.stderr_text())) << ::testing::PrintToString(t.stderr_text());
        EXPECT_NE(t.stderr_text().find(c.shown), std::string::npos)
            << ::testing::PrintToString(t.stderr_text());
        EXPECT_FALSE(t.title());
    }
}

}  // namespace
}  // namespace ironmarch::e2e
