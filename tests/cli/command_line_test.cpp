// The options of the built editor, as a table: what each writes where, and its exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace ironmarch::cli_test {
namespace {

const std::string kTry = "Try 'ironmarch-editor --help' for more information.\n";

struct OptionCase {
    std::vector<std::string> args;
    int status;
    std::string out_starts;  // standard output starts so ("" = must be empty)
    std::string err;         // standard error, exactly
};

TEST(CommandLineTest, EveryOptionItsOutputAndExitStatus) {
    const std::string help =
        "Usage: ironmarch-editor [--no-backup] [--colours=WHICH] [FILE | DIRECTORY]\n";
    const std::string version = std::string("ironmarch-editor ") + IRONMARCH_VERSION + "\n";
    const OptionCase cases[] = {
        {{"--help"}, 0, help, ""},
        {{"-h"}, 0, help, ""},
        {{"--he"}, 0, help, ""},  // long options may be cut short while they stay unique
        {{"--version"}, 0, version, ""},
        {{"-V"}, 0, version, ""},
        // Help and version win over everything else that is valid.
        {{"--no-backup", "GAME.SAV", "--help"}, 0, help, ""},
        {{"--print", "-V"}, 0, version, ""},
        {{"-hV"}, 0, help, ""},
        // Wrong command lines: the GNU messages, then the hint, exit status 2.
        {{"--x"}, 2, "", "ironmarch-editor: unrecognized option '--x'\n" + kTry},
        {{"-x"}, 2, "", "ironmarch-editor: invalid option -- 'x'\n" + kTry},
        {{"--help=all"},
         2,
         "",
         "ironmarch-editor: option '--help' doesn't allow an argument\n" + kTry},
        {{"--print", "--x", "GAME.SAV"},
         2,
         "",
         "ironmarch-editor: unrecognized option '--x'\n" + kTry},
        {{"--print"}, 2, "", "ironmarch-editor: missing file operand\n" + kTry},
        {{"--json", "--no-backup"}, 2, "", "ironmarch-editor: missing file operand\n" + kTry},
        {{"A.SAV", "B.SAV"}, 2, "", "ironmarch-editor: extra operand 'B.SAV'\n" + kTry},
        {{"--print", "A.SAV", "B.SAV"}, 2, "", "ironmarch-editor: extra operand 'B.SAV'\n" + kTry},
        // The editor itself needs a terminal; here standard input and output are none.
        {{"--no-b", "GAME.SAV"},
         1,
         "",
         "ironmarch-editor: the editor needs a terminal on standard input and output\n"},
        // A saved game that cannot be read: the loading message, exit status 1.
        {{"--print", "/nonexistent/GAME.SAV"},
         1,
         "",
         "ironmarch-editor: /nonexistent/GAME.SAV: Can't read data!\n"},
        {{"--json", "--", "-x.SAV"}, 1, "", "ironmarch-editor: -x.SAV: Can't read data!\n"},
        {{"--print", "/"}, 1, "", "ironmarch-editor: /: Can't read data!\n"},
        {{"--print", "\x1B]0;owned\x07.SAV"},
         1,
         "",
         "ironmarch-editor: \\x1B]0;owned\\x07.SAV: Can't read data!\n"},
    };
    for (const OptionCase& c : cases) {
        std::vector<std::string> argv = {IRONMARCH_EDITOR};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const Finished run = run_program(argv);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(run.status, c.status) << shown;
        EXPECT_EQ(run.err, c.err) << shown;
        if (c.out_starts.empty())
            EXPECT_EQ(run.out, "") << shown;
        else
            EXPECT_EQ(run.out.substr(0, c.out_starts.size()), c.out_starts) << shown;
    }
}

TEST(CommandLineTest, HelpNamesEveryOption) {
    const Finished run = run_program({IRONMARCH_EDITOR, "--help"});
    for (const char* option : {"-h, --help", "-V, --version", "--no-backup", "--print", "--json"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// A write that fails, here to a full device, is a failure with its reason, never exit 0.
TEST(CommandLineTest, OutputToAFullDeviceFailsWithAMessage) {
    for (const char* option : {"--help", "--version"}) {
        const Finished run = run_program({IRONMARCH_EDITOR, option}, {.stdout_file = "/dev/full"});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err, "ironmarch-editor: write error: No space left on device\n") << option;
    }
}

}  // namespace
}  // namespace ironmarch::cli_test
