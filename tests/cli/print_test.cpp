// --print and --json of the built editor on generated saved games: no terminal needed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "demo_saves.h"
#include "run_program.h"
#include "savegen.h"

namespace ironmarch::cli_test {
namespace {

namespace fs = std::filesystem;

// Runs the built editor as a child process and compares its exit status, standard output and
// standard error with expected text. SetUp writes the demo saves as real files, path() gives the
// full name of one of them for the command line, and TearDown removes them again. The expected
// names and figures are tied to savegen::demo_saves(), so a change to those saves must be followed
// here.
class PrintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests apart that run in parallel processes.
        dir_ = fs::temp_directory_path() /
               ("im_print_test_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        for (const auto& save : savegen::demo_saves())
            ASSERT_TRUE(savegen::write_file(dir_ / save.file_name, save.bytes));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

// The columns of the demo team that show each kind of fact, as a user reads them.
TEST_F(PrintTest, PrintShowsTheDemoTeamWithoutATerminal) {
    const Finished run = run_program({IRONMARCH_EDITOR, "--print", path("DEMO.SAV")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Only the text before the first blank line is compared; without one, find gives npos and the
    // whole output is compared.
    EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")),
              "Day: 12  Marsh of Vell, 2nd week\nCash bonus: off\nCash bytes: CF AE 4D");
    // The newlines at both ends make each string match a whole row, column spacing included. The
    // bytes C3 A9 are é in UTF-8, which run_program's default locale lets through.
    for (const char* line : {
             "\nname          Aldra     Brisk                 Tamsin     \xC3\xA9lin      oRLo"
             "                 Kestra\n",
             "\npresent       yes       yes        no         yes        yes       yes        no"
             "        yes\n",
             "\npocket 3      ..9m  56  sile  91*   --    0   medK  74*  cp17  72  bra   92"
             "    --    0  wFlg  80\n",
             "\nhealth              95       150          0         88         77       100"
             "          0        60\n",
         })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

TEST_F(PrintTest, OutsideAUtf8LocaleTextBeyondAsciiIsEscaped) {
    // This env replaces the default one, so LC_ALL=C is the only variable the editor sees.
    const Finished run = run_program({IRONMARCH_EDITOR, "--print", path("DEMO.SAV")},
                                     {.env = {"LC_ALL=C"}, .stdout_file = ""});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(" \\u00E9lin "), std::string::npos) << run.out;
    // A byte from 0x80 up fails whether char is signed (negative) or unsigned (above 0x7E).
    for (char c : run.out) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
}

TEST_F(PrintTest, JsonParsesBackIntoTheTeam) {
    const Finished run =
        run_program({IRONMARCH_EDITOR, "--no-backup", "--json", path("SHORT.SAV")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Malformed output makes parse throw, which ends the test as failed.
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["day"], 3);
    EXPECT_EQ(json["header"], "Short file, ends early  ");
    EXPECT_EQ(json["soldiers"][0]["name"], "Hobb");
    EXPECT_EQ(json["soldiers"][1]["name"], "Nim");
    // Soldier 2's points lie beyond the end of the file: they load as 0.
    EXPECT_EQ(json["soldiers"][1]["points"]["health"], 0);
    EXPECT_EQ(json["soldiers"][2]["present"], false);
    // --print --json is --json.
    EXPECT_EQ(run_program({IRONMARCH_EDITOR, "--print", "--json", path("SHORT.SAV")}).out, run.out);
}

// A FIFO named like a saved game fails at once instead of waiting for a writer.
TEST_F(PrintTest, AFifoOrADirectoryFailsWithTheLoadingMessage) {
    // Mode 0600 lets the owner read it, so the failure cannot come from missing permission.
    ASSERT_EQ(mkfifo(path("PIPE.SAV").c_str(), 0600), 0);
    fs::create_directory(path("DIR.SAV"));
    for (const char* name : {"PIPE.SAV", "DIR.SAV"}) {
        const Finished run = run_program({IRONMARCH_EDITOR, "--print", path(name)});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.err, "ironmarch-editor: " + path(name) + ": Can't read data!\n") << name;
        EXPECT_EQ(run.out, "") << name;
    }
}

TEST_F(PrintTest, PrintingToAFullDeviceFails) {
    // /dev/full can be opened, but each write to it fails with ENOSPC; standard error still goes
    // to its pipe.
    const Finished run =
        run_program({IRONMARCH_EDITOR, "--print", path("DEMO.SAV")}, {.stdout_file = "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ironmarch-editor: write error: No space left on device\n");
}

}  // namespace
}  // namespace ironmarch::cli_test
