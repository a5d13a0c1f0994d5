// The terminating signals beyond the classic eleven, end to end: each gives the terminal back
// and ends the editor with 128 + its number.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

TEST(SignalsE2eTest, EveryNewlyHandledSignalRestoresTheTerminalAndGivesItsStatus) {
    std::vector<int> signals = {SIGTRAP, SIGSTKFLT, SIGIO, SIGPWR, SIGSYS};
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
    for (const int signal : signals) {
        SCOPED_TRACE(::testing::Message() << signal << " " << strsignal(signal));
        EditorRun run;
        run.start();
        PtyTerminal& t = run.term;
        ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
        t.mark();
        t.send_signal(signal);
        const std::optional<int> status = t.wait_exit();
        ASSERT_TRUE(status);
        // Built with a sanitizer, a trap may go on to its report, which ends with status 1.
        if (kSanitized && (signal == SIGTRAP || signal == SIGSYS))
            EXPECT_TRUE(*status == 1 || *status == 128 + signal) << *status;
        else
            EXPECT_EQ(*status, 128 + signal);
        EXPECT_TRUE(restored(t, t.output_since_mark()));
    }
}

}  // namespace
}  // namespace ironmarch::e2e
