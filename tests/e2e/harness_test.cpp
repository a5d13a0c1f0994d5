// Self-tests of the end-to-end harness: small shell programs in the pseudo-terminal, read back
// through libvterm.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "pty_terminal.h"
#include "support/temp_tree.h"
#include "support/test_case.h"

namespace ironmarch::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Drives PtyTerminal with short shell scripts and compares what it reports with what the scripts
// are known to have printed, read or exited with. sh() wraps a script as an argument vector for
// start(). A test then waits for a marker word, a state or the exit before it reads cells, because
// output arrives asynchronously. Scripts that must hold a state while it is checked block in read
// or sleep, and the test releases them with Enter, a signal, a resize or the terminal's
// destruction. Positions in the harness count from 0, column first, while the escape sequences
// count from 1, row first.
std::vector<std::string> sh(const std::string& script) {
    return {"/bin/sh", "-c", script};
}

TEST(PtyTerminalTest, Utf8TextLandsInItsCells) {
    PtyTerminal t;
    t.start(sh("printf '\\033[3;5HGrüße ┌─┐ 中x\\033[10;1Hend'"));
    // "end" is printed after the text under test, so once it shows, row 2 is complete.
    ASSERT_TRUE(t.wait_for_text("end", 9)) << t.screen_dump();

    EXPECT_EQ(t.text_at_utf8(4, 2, 9), "Grüße ┌─┐");
    EXPECT_EQ(t.cell(6, 2).ch, U'ü');
    EXPECT_EQ(t.cell(11, 2).ch, U'─');
    EXPECT_EQ(t.cell(14, 2).ch, U'中');
    EXPECT_EQ(t.cell(14, 2).width, 2);
    // The right half of a wide character is a cell of width 0 and adds nothing to row_utf8. The 16
    // characters up to "x" therefore fill 17 cells, and 63 blanks bring the row to 80.
    EXPECT_EQ(t.cell(15, 2).width, 0);
    EXPECT_EQ(t.cell(16, 2).ch, U'x');
    EXPECT_EQ(t.cell(17, 2).ch, U' ');
    // 17 cells used, one of them the right half of the wide character.
    EXPECT_EQ(t.row_utf8(2), "    Grüße ┌─┐ 中x" + std::string(63, ' '));
    EXPECT_EQ(t.find_text("x"), (Position{16, 2}));
    EXPECT_EQ(t.find_text(U"Grü"), (Position{4, 2}));
    // Sharing the start "Gr" with the row is not enough for a match.
    EXPECT_FALSE(t.find_text("Grx"));
    EXPECT_FALSE(t.title());
}

// Case i prints on row i an "X" in its colours and, after a reset, a "Y" that must be back at the
// defaults. A colour of -1 stands for the terminal's default.
TEST(PtyTerminalTest, ColoursReadBackAsPaletteIndexes) {
    struct Case {
        const char* sgr;
        int fg;
        int bg;
        bool bold;
    };
    // The bright codes continue the palette after the first eight colours: 91 gives 9 and 104
    // gives 12. Bold is reported apart from the colour, so "1;33" stays 3 and does not become 11.
    const std::vector<Case> cases = {
        {"31", 1, -1, false},
        {"44", -1, 4, false},
        {"91", 9, -1, false},
        {"104", -1, 12, false},
        {"38;5;200", 200, -1, false},
        {"48;5;17", -1, 17, false},
        {"1;33;46", 3, 6, true},
        {"38;2;255;64;64", 9, -1, false},  // direct colour: the nearest palette colour
        {"31;44;39;49", -1, -1, false},    // back to the defaults
    };
    // The doubled backslashes leave \033 in the script, and the shell's printf turns it into the
    // escape byte.
    std::string script = "printf '";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        script += "\\033[" + std::to_string(i + 1) + ";1H\\033[" + cases[i].sgr + "mX\\033[0mY";
    }
    // Row 20 lies below the nine cases, so the marker overwrites none of them.
    script += "\\033[20;1Hdone'";
    PtyTerminal t;
    t.start(sh(script));
    ASSERT_TRUE(t.wait_for_text("done", 19)) << t.screen_dump();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].sgr);
        const int row = static_cast<int>(i);
        const Cell x = t.cell(0, row);
        EXPECT_EQ(x.ch, U'X');
        EXPECT_EQ(x.fg, cases[i].fg);
        EXPECT_EQ(x.bg, cases[i].bg);
        EXPECT_EQ(x.bold, cases[i].bold);
        const Cell y = t.cell(1, row);
        EXPECT_EQ(y.fg, -1);
        EXPECT_EQ(y.bg, -1);
        EXPECT_FALSE(y.bold);
    }
}

// The script stops in read while the alternate screen is up, so its modes can be checked before
// Enter lets it undo them.
TEST(PtyTerminalTest, AlternateScreenMouseCursorAndBellFollowTheProgram) {
    PtyTerminal t;
    t.start(
        sh("printf normal; printf '\\033[?1049h\\033[?1000h\\033[?1006h\\033[?25l\\007alt';"
           "read x; printf '\\033[?1000l\\033[?25h\\033[?1049l'"));
    ASSERT_TRUE(t.wait_for_text("alt")) << t.screen_dump();
    EXPECT_TRUE(t.altscreen());
    EXPECT_EQ(t.mouse_mode(), MouseMode::kClick);
    EXPECT_FALSE(t.cursor_visible());
    // The first screen is hidden, not erased: "normal" must be back once 1049 is reset.
    EXPECT_FALSE(t.contains("normal"));
    EXPECT_EQ(t.bell_count(), 1);

    t.send(keys::kEnter);
    ASSERT_EQ(t.wait_exit(), 0);
    EXPECT_FALSE(t.altscreen());
    // The script resets 1000 but leaves 1006, which only chooses the form of the reports, so
    // reporting must count as off.
    EXPECT_FALSE(t.mouse_reporting());
    EXPECT_TRUE(t.cursor_visible());
    EXPECT_TRUE(t.contains("normal")) << t.screen_dump();
    EXPECT_FALSE(t.contains("alt")) << t.screen_dump();
}

// One sequence ends in BEL and the other in escape and backslash. Both endings must be recognised,
// with none of the sequence left on the screen before "done".
TEST(PtyTerminalTest, TitleAndIconNameFromOsc) {
    PtyTerminal t;
    // OSC 0 sets both, OSC 2 only the title.
    t.start(sh("printf '\\033]0;Ironmarch\\007\\033]2;Second title\\033\\\\done'"));
    ASSERT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(t.title(), "Second title");
    EXPECT_EQ(t.icon_name(), "Ironmarch");
    EXPECT_EQ(t.row_utf8(0).substr(0, 5), "done ");
}

// The answer has to travel back to the program's input. Without -icanon dd would wait for a line
// end that never comes, and without -echo the answer would also show on the screen. ESC[5;10R is 7
// bytes, hence count=7, and tr makes its escape byte a visible E.
TEST(PtyTerminalTest, EmulatorAnswersCursorPositionReport) {
    PtyTerminal t;
    t.start(
        sh("stty -echo -icanon min 1 time 0; printf '\\033[5;10H\\033[6n';"
           "reply=$(dd bs=1 count=7 2>/dev/null); printf '\\033[1;1H';"
           "printf 'got %s' \"$reply\" | tr '\\033' E"));
    ASSERT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(t.text_at_utf8(0, 0, 12), "got E[5;10R ") << t.screen_dump();
    // "got " and the 7 bytes of the answer fill columns 0 to 10, which leaves the cursor at 11.
    EXPECT_EQ(t.cursor(), (Position{11, 0}));
}

// Death by a signal is reported as 128 plus its number, so SIGTERM (15) gives 143. $$ is the shell
// itself, so the started process is the one that dies.
TEST(PtyTerminalTest, ExitStatusAndFinalOutput) {
    // A script and the exit status it ends with.
    const std::vector<ironmarch::testing::TestCase<const char*, int>> cases = {
        {"printf bye; exit 0", 0},
        {"printf bye; exit 3", 3},
        {"printf bye; kill -TERM $$", 128 + SIGTERM},
        {"printf bye; kill -KILL $$", 128 + SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        PtyTerminal t;
        t.start(sh(c.in));
        EXPECT_EQ(t.wait_exit(), c.out);
        EXPECT_EQ(t.exit_status(), c.out);
        EXPECT_FALSE(t.running());
        // Read before wait_exit returned, without waiting for it.
        EXPECT_EQ(t.text_at_utf8(0, 0, 4), "bye ");
    }
}

TEST(PtyTerminalTest, SignalFromTheTestEndsTheProgram) {
    PtyTerminal t;
    // exec puts sleep in the shell's place, so the signal reaches the process that was started and
    // no shell stands between.
    t.start(sh("echo started; exec sleep 30"));
    ASSERT_TRUE(t.wait_for_text("started"));
    EXPECT_TRUE(t.running());
    t.send_signal(SIGINT);
    EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
}

// Signal 0 sends nothing and only asks whether the process exists. An ended child that was not yet
// waited for still exists, so ESRCH shows that the destructor both ended and reaped it.
TEST(PtyTerminalTest, DestructorEndsARunningProgram) {
    // Kept outside the block because the terminal is gone when the process is looked up again.
    pid_t pid = -1;
    {
        PtyTerminal t;
        t.start(sh("echo started; exec sleep 30"));
        ASSERT_TRUE(t.wait_for_text("started"));
        pid = t.pid();
        ASSERT_EQ(::kill(pid, 0), 0);
    }
    errno = 0;
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// stty names the rows first, so the default of 80 columns by 50 rows reads "50 80".
TEST(PtyTerminalTest, ProgramSeesTheWindowSize) {
    StartOptions wide;
    wide.cols = 100;
    wide.rows = 30;
    // The window's size and what stty reports of it.
    const std::vector<ironmarch::testing::TestCase<StartOptions, const char*>> cases = {
        {StartOptions{}, "50 80"}, {wide, "30 100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        PtyTerminal t;
        t.start(sh("stty size"), c.in);
        EXPECT_EQ(t.size(), (Size{c.in.cols, c.in.rows}));
        ASSERT_EQ(t.wait_exit(), 0);
        // The blank after the text keeps a longer number, such as 1000 for 100, from matching.
        const std::string expected = std::string(c.out) + ' ';
        EXPECT_EQ(t.row_utf8(0).substr(0, expected.size()), expected);
    }
}

// "ready" comes after the trap is set, so the resize cannot arrive too early. The trap also kills
// the background sleep, which would otherwise outlive the shell with the terminal still open.
TEST(PtyTerminalTest, ResizeSignalsTheProgram) {
    PtyTerminal t;
    // `wait` returns as soon as the trapped SIGWINCH arrives.
    t.start(sh("trap 'stty size; kill $!; exit 0' WINCH; sleep 30 & echo ready; wait"));
    ASSERT_TRUE(t.wait_for_text("ready"));
    t.resize(100, 40);
    EXPECT_EQ(t.size(), (Size{100, 40}));
    ASSERT_EQ(t.wait_exit(), 0);
    EXPECT_TRUE(t.contains("40 100")) << t.screen_dump();
}

// The request names 50 rows, then 80 columns, and is recorded as Size{80, 50} whether or not it is
// answered. The read delays stty until the request has been seen, so the size it prints shows
// whether the window changed: "50 80" when answered, "20 60" when not.
TEST(PtyTerminalTest, ResizeRequestsAreRecordedAndAnsweredOnlyWhenAllowed) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        StartOptions options;
        options.cols = 60;
        options.rows = 20;
        options.answer_resize_requests = answer;
        PtyTerminal t;
        t.start(sh("printf '\\033[8;50;80t'; read x; stty size"), options);
        ASSERT_TRUE(t.wait_until([&] { return !t.resize_requests().empty(); }));
        EXPECT_EQ(t.resize_requests(), (std::vector<Size>{{80, 50}}));
        t.send(keys::kEnter);
        ASSERT_EQ(t.wait_exit(), 0);
        const Size expected = answer ? Size{80, 50} : Size{60, 20};
        EXPECT_EQ(t.size(), expected);
        EXPECT_TRUE(t.contains(std::to_string(expected.rows) + ' ' + std::to_string(expected.cols)))
            << t.screen_dump();
    }
}

// Sets a variable of the test's own environment for the scope.
class ScopedEnv {
  public:
    // The name is kept as a pointer and must outlive the object, as the string literals used here
    // do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    // A variable that was unset before is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The variables are set before start(), so the child could inherit them. COLUMNS and LC_CTYPE must
// be dropped all the same, LANG takes the value from the options, and HOME, given as nullopt, is
// removed. ${NAME-unset} prints "unset" only for a variable that does not exist, so an empty one
// would fail the comparison.
TEST(PtyTerminalTest, EnvironmentAndWorkingDirectory) {
    const ScopedEnv columns("COLUMNS", "33");
    const ScopedEnv ctype("LC_CTYPE", "C");
    const ScopedEnv home("HOME", "/nonexistent");
    testing::TempTree dir;
    StartOptions options;
    options.env = {{"IM_PROBE", "probe"}, {"LANG", "POSIX"}, {"HOME", std::nullopt}};
    options.working_directory = dir.root();
    PtyTerminal t;
    t.start(sh("printf '%s|%s|%s|%s|%s|%s|%s' \"$TERM\" \"$LANG\" \"$LC_ALL\" \"$IM_PROBE\" "
               "\"${COLUMNS-unset}\" \"${LC_CTYPE-unset}\" \"${HOME-unset}\"; printf x > marker"),
            options);
    ASSERT_EQ(t.wait_exit(), 0);
    const std::string expected = "xterm-256color|POSIX|C.UTF-8|probe|unset|unset|unset ";
    EXPECT_EQ(t.row_utf8(0).substr(0, expected.size()), expected);
    // The script names the file without a path, so finding it here proves the working directory.
    EXPECT_EQ(dir.read_file("marker"), "x");
}

TEST(PtyTerminalTest, SeparateStandardError) {
    StartOptions options;
    options.separate_stderr = true;
    PtyTerminal t;
    t.start(sh("echo out; echo err >&2; exit 1"), options);
    ASSERT_EQ(t.wait_exit(), 1);
    // The line end is a bare "\n" because this text does not pass through the terminal, which
    // would make it "\r\n".
    EXPECT_EQ(t.stderr_text(), "err\n");
    EXPECT_TRUE(t.contains("out"));
    EXPECT_FALSE(t.contains("err"));
}

// Echo is off so that the Enter sent later adds nothing to the counts. The terminal turns the 6
// bytes of "ready\n" into 7, and the digits add 10. mark() restarts only the count since the mark,
// so the total ends at 17.
TEST(PtyTerminalTest, CountsTheBytesTheProgramSends) {
    PtyTerminal t;
    t.start(sh("stty -echo; echo ready; read x; printf 0123456789"));
    // The cursor on the next line: "ready\r\n" has arrived whole.
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == Position{0, 1}; })) << t.screen_dump();
    EXPECT_EQ(t.output(), "ready\r\n");
    EXPECT_EQ(t.total_bytes(), 7u);
    t.mark();
    EXPECT_EQ(t.bytes_since_mark(), 0u);

    t.send(keys::kEnter);
    ASSERT_EQ(t.wait_exit(), 0);
    EXPECT_EQ(t.output_since_mark(), "0123456789");
    EXPECT_EQ(t.bytes_since_mark(), 10u);
    EXPECT_EQ(t.total_bytes(), 17u);
}

TEST(PtyTerminalTest, WaitGivesUpAtItsDeadline) {
    PtyTerminal t;
    t.start(sh("echo hello; exec sleep 30"));
    ASSERT_TRUE(t.wait_for_text("hello"));
    const auto begin = Clock::now();
    EXPECT_FALSE(t.wait_for_text("never", std::nullopt, 300ms));
    const auto waited = Clock::now() - begin;
    EXPECT_GE(waited, 300ms);
    // Staying below the default shows that the 300 ms passed in were used.
    EXPECT_LT(waited, kDefaultTimeout);
    // A wait for the exit that runs out returns no status and leaves the program running.
    EXPECT_EQ(t.wait_exit(200ms), std::nullopt);
    EXPECT_TRUE(t.running());
}

// With the program gone no more output can come, so the wait must end long before its 60 s. The
// bound of 30 s leaves room for a slow machine.
TEST(PtyTerminalTest, WaitGivesUpOnceNothingCanChange) {
    PtyTerminal t;
    t.start(sh("echo hello"));
    ASSERT_EQ(t.wait_exit(), 0);
    const auto begin = Clock::now();
    EXPECT_FALSE(t.wait_for_text("never", std::nullopt, 60s));
    EXPECT_LT(Clock::now() - begin, 30s);
}

// What the program reads from its terminal, byte for byte.
TEST(PtyTerminalTest, KeysAndMouseSendTerminalBytes) {
    // One action and the exact bytes it must put on the program's input. With
    // application_cursor_keys the script first switches that mode on, and the cursor keys and Home
    // then start with ESC O instead of ESC [.
    struct Case {
        const char* name;
        bool application_cursor_keys;
        std::function<void(PtyTerminal&)> act;
        std::string bytes;
    };
    // Mouse reports count from 1, so click(4, 2) sends 5;3, with M for the press and m for the
    // release. A wheel step is a single press report, 64 for up and 65 for down.
    const std::vector<Case> cases = {
        {"up", false, [](PtyTerminal& t) { t.press(Key::kUp); }, "\x1b[A"},
        {"up, application mode", true, [](PtyTerminal& t) { t.press(Key::kUp); }, "\x1bOA"},
        {"home, application mode", true, [](PtyTerminal& t) { t.press(Key::kHome); }, "\x1bOH"},
        {"shift-tab", false, [](PtyTerminal& t) { t.press(Key::kShiftTab); }, "\x1b[Z"},
        {"enter", true, [](PtyTerminal& t) { t.press(Key::kEnter); }, "\r"},
        {"backspace", false, [](PtyTerminal& t) { t.press(Key::kBackspace); }, "\x7f"},
        {"escape", false, [](PtyTerminal& t) { t.press(Key::kEscape); }, "\x1b"},
        {"page down", false, [](PtyTerminal& t) { t.press(Key::kPageDown); }, "\x1b[6~"},
        {"delete", false, [](PtyTerminal& t) { t.press(Key::kDelete); }, "\x1b[3~"},
        {"click", false, [](PtyTerminal& t) { t.click(4, 2); }, "\x1b[<0;5;3M\x1b[<0;5;3m"},
        {"double click", false, [](PtyTerminal& t) { t.double_click(0, 0); },
         "\x1b[<0;1;1M\x1b[<0;1;1m\x1b[<0;1;1M\x1b[<0;1;1m"},
        {"right press", false, [](PtyTerminal& t) { t.mouse_press(79, 49, MouseButton::kRight); },
         "\x1b[<2;80;50M"},
        {"wheel", false,
         [](PtyTerminal& t) {
             t.wheel_up(10, 20);
             t.wheel_down(10, 20);
         },
         "\x1b[<64;11;21M\x1b[<65;11;21M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempTree dir;
        StartOptions options;
        options.working_directory = dir.root();
        PtyTerminal t;
        // Raw mode hands the bytes over unchanged and without waiting for a line end; otherwise
        // the "\r" of Enter would arrive as "\n". head ends after the expected number of bytes, so
        // an action that sends fewer leaves it waiting and the exit check fails.
        t.start(sh(std::string("stty raw -echo; ") +
                   (c.application_cursor_keys ? "printf '\\033[?1h'; " : "") +
                   "printf ready; head -c " + std::to_string(c.bytes.size()) +
                   " > input.bin; printf done"),
                options);
        // The mode switch is printed before "ready", so the terminal has processed it by the time
        // the key is pressed.
        ASSERT_TRUE(t.wait_for_text("ready"));
        c.act(t);
        ASSERT_EQ(t.wait_exit(), 0);
        EXPECT_EQ(dir.read_file("input.bin"), c.bytes);
    }
}

// The program or its directory is found missing only when the start is attempted, and start() must
// report that as an exception, not as an exit status.
TEST(PtyTerminalTest, StartFailuresThrow) {
    struct Case {
        const char* name;
        std::vector<std::string> argv;
        std::filesystem::path directory;
    };
    // Each case has one cause: the first two leave the directory empty, and the third names a
    // program that exists.
    const std::vector<Case> cases = {
        {"missing path", {"/nonexistent/ironmarch-e2e-probe"}, {}},
        {"missing in PATH", {"ironmarch-e2e-no-such-program"}, {}},
        {"missing directory", {"/bin/sh", "-c", "true"}, "/nonexistent/ironmarch-e2e-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOptions options;
        options.working_directory = c.directory;
        PtyTerminal t;
        EXPECT_THROW(t.start(c.argv, options), std::system_error);
        EXPECT_FALSE(t.running());
    }
}

}  // namespace
}  // namespace ironmarch::e2e
