// A terminal that stops reading (a frozen link, a paused client), end to end: the editor
// still acts on a signal, and gives up waiting for the terminal soon after.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The bytes the process has written so far (its write calls' total).
long written_bytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long value = 0;
    while (in >> key >> value)
        if (key == "wchar:") return value;
    return -1;
}

// Waits up to `limit` for pred, looking every few milliseconds.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& pred) {
    const auto until = Clock::now() + limit;
    while (!pred()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(StallE2eTest, ATerminalThatStopsReadingDoesNotKeepSigtermFromEndingTheEditor) {
    EditorRun run;
    run.write_save(savegen::demo_save());
    run.start();
    PtyTerminal& t = run.term;
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();

    // From here on nothing reads the terminal. Each SIGCONT from outside makes the editor
    // draw its whole screen again; once the terminal's buffer is full, its output stops.
    int still = 0;
    for (int k = 0; k < 200 && still < 3; ++k) {
        const long before = written_bytes(t.pid());
        t.send_signal(SIGCONT);
        // A redrawn screen is kilobytes; a few bytes may be a signal handler's own.
        const bool grew = within(std::chrono::milliseconds(200),
                                 [&] { return written_bytes(t.pid()) > before + 512; });
        still = grew ? 0 : still + 1;
    }
    ASSERT_EQ(still, 3) << "the terminal never filled up";

    t.send_signal(SIGTERM);
    // Acted on at once; giving the terminal back waits about a second for it, then ends.
    EXPECT_TRUE(within(std::chrono::milliseconds(3000), [&] { return !t.running(); }));
    EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
}

}  // namespace
}  // namespace ironmarch::e2e
