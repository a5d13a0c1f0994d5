// The editor as a job of an interactive shell, stopped with Ctrl-Z: ended from there by the
// shell's kill, in the foreground or after bg, it dies of the SIGTERM without touching the
// terminal again (bash sends SIGTERM, then SIGCONT, to a stopped job).
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

// Kills the stopped editor when a test ends early, so that no job outlives it.
class JobGuard {
  public:
    ~JobGuard() {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    void set(pid_t pid) { pid_ = pid; }

  private:
    pid_t pid_ = -1;
};

// The number the shell printed after prefix on the screen, or -1.
long number_after(const PtyTerminal& t, const std::string& prefix) {
    const auto at = t.find_text(prefix);
    if (!at) return -1;
    const std::string row = t.row_utf8(at->row).substr(prefix.size());
    return row.empty() || !std::isdigit(static_cast<unsigned char>(row[0])) ? -1 : std::stol(row);
}

TEST(JobControlE2eTest, AStoppedEditorEndsOfTheShellsKillWithTheTerminalAsTheShellHadIt) {
    for (const std::string how : {"kill %1", "bg; kill %1"}) {
        SCOPED_TRACE(how);
        testing::TempTree dir;
        PtyTerminal t;
        StartOptions options;
        options.working_directory = dir.path();
        options.env = {
            {"PS1", "ready$ "}, {"HISTFILE", "/dev/null"}, {"EDITOR_BIN", IRONMARCH_EDITOR}};
        t.start({"/bin/bash", "--norc", "--noprofile", "-i"}, options);
        ASSERT_TRUE(t.wait_for_text("ready$ ")) << t.screen_dump();
        // The modes the shell keeps while it reads a line: those it has again after the job.
        const termios shell = t.modes();
        t.send("\"$EDITOR_BIN\"\r");
        ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();

        t.send("\x1a");  // Ctrl-Z
        ASSERT_TRUE(t.wait_until([&] { return !t.altscreen() && t.contains("Stopped"); }))
            << t.screen_dump();
        JobGuard guard;
        t.send("clear; echo \"job $(jobs -p %1)\"\r");
        ASSERT_TRUE(t.wait_until([&] { return number_after(t, "job ") > 0; })) << t.screen_dump();
        guard.set(static_cast<pid_t>(number_after(t, "job ")));

        t.mark();
        // Until the shell has heard of the continue, wait returns at once with the status of
        // the stop (128 + SIGTSTP): it is asked again.
        t.send(
            "clear; " + how +
            "; s=148; while [ $s = 148 ]; do wait %1 2>/dev/null; s=$?; done; echo \"ended $s\"\r");
        ASSERT_TRUE(t.wait_until([&] { return number_after(t, "ended ") >= 0; }))
            << t.screen_dump();
        EXPECT_EQ(number_after(t, "ended "), 128 + SIGTERM) << t.screen_dump();
        // Continued only to end: nothing of the editor's screen or modes was set up again.
        const std::string_view since = t.output_since_mark();
        for (const std::string_view mode : {"\x1b[?1049h", "\x1b[?1000h", "\x1b[?1006h"})
            EXPECT_EQ(since.find(mode), std::string_view::npos) << mode.substr(1);
        ASSERT_TRUE(t.wait_for_text("ready$ ")) << t.screen_dump();
        EXPECT_TRUE(restored(t, t.output(), shell));
        t.send("exit\r");
        EXPECT_EQ(t.wait_exit(), 0);
    }
}

}  // namespace
}  // namespace ironmarch::e2e
