// Every signal that ends the editor, end to end: each gives the terminal back (the alternate
// screen left, mouse reporting off, the cursor shown, bracketed paste off) and ends the editor
// with 128 + its number. A crash dies of its own signal once the terminal is given back.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "editor_session.h"
#include "support/test_case.h"

namespace ironmarch::e2e {
namespace {

// How the editor ends on a signal.
enum class Ending {
    Status,  // exactly 128 + the signal
    // 128 + the signal, or 1 when built with a sanitizer: a crash or a trap may go on to the
    // sanitizer's report, which ends with status 1.
    StatusOrSanitizerReport,
};

// Every signal the editor handles by ending, with how it ends.
std::vector<testing::TestCase<int, Ending>> ending_signals() {
    std::vector<testing::TestCase<int, Ending>> table = {
        {SIGHUP, Ending::Status},
        {SIGINT, Ending::Status},
        {SIGQUIT, Ending::Status},
        {SIGTERM, Ending::Status},
        {SIGUSR1, Ending::Status},
        {SIGUSR2, Ending::Status},
        {SIGALRM, Ending::Status},
        {SIGVTALRM, Ending::Status},
        {SIGPROF, Ending::Status},
        {SIGXCPU, Ending::Status},
        {SIGXFSZ, Ending::Status},
        {SIGSTKFLT, Ending::Status},
        {SIGIO, Ending::Status},
        {SIGPWR, Ending::Status},
        {SIGSEGV, Ending::StatusOrSanitizerReport},
        {SIGBUS, Ending::StatusOrSanitizerReport},
        {SIGFPE, Ending::StatusOrSanitizerReport},
        {SIGILL, Ending::StatusOrSanitizerReport},
        {SIGABRT, Ending::StatusOrSanitizerReport},
        {SIGTRAP, Ending::StatusOrSanitizerReport},
        {SIGSYS, Ending::StatusOrSanitizerReport},
    };
    // The real-time signals are numbered at run time.
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) table.push_back({s, Ending::Status});
    return table;
}

TEST(SignalsE2eTest, EverySignalThatEndsTheEditorRestoresTheTerminalAndGivesItsStatus) {
    for (const auto& c : ending_signals()) {
        const int signal = c.in;
        SCOPED_TRACE(::testing::Message() << signal << " " << strsignal(signal));
        EditorRun run;
        ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {}));
        PtyTerminal& t = run.term;
        t.mark();
        t.send_signal(signal);
        const std::optional<int> status = t.wait_exit();
        ASSERT_TRUE(status);
        if (kSanitized && c.out == Ending::StatusOrSanitizerReport) {
            EXPECT_TRUE(*status == 1 || *status == 128 + signal) << *status;
        } else {
            ASSERT_EQ(*status, 128 + signal);
        }
        EXPECT_TRUE(restored(t, t.output_since_mark()));
    }
}

}  // namespace
}  // namespace ironmarch::e2e
