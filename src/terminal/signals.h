// Signals read in the loop: the signals the loop handles are blocked and read from a
// signalfd, which the loop polls beside the terminal.
//
// Terminating signals end the editor through the loop (restore, exit status 128 + n);
// SIGWINCH, SIGTSTP and SIGCONT are handled there too. SIGPIPE is ignored. One mask change
// and one signalfd stand for the handlers of some fifty signals; the destructor puts the
// mask and SIGPIPE's action back, so nothing the editor leaves behind (or starts) inherits
// the blocked mask.
#pragma once

#include <signal.h>

#include <vector>

namespace ironmarch::terminal {

// Whether a signal ends the editor, which restores the terminal first: every signal whose
// default action ends the process or dumps core and that can be caught, SIGRTMIN to SIGRTMAX
// included, but for SIGPIPE (ignored) and the faults that the crash path handles (session.h).
bool is_terminating(int signo);

class Signals {
  public:
    // Blocks the signals and opens the signalfd (std::system_error when it cannot).
    Signals();
    ~Signals();
    Signals(const Signals&) = delete;
    Signals& operator=(const Signals&) = delete;

    // The descriptor to poll for reading.
    int fd() const { return fd_; }
    // The signals that arrived since the last call, oldest first.
    std::vector<int> take();
    // Stops the process as SIGTSTP does; returns once continued.
    static void stop_process();

  private:
    int fd_ = -1;
    sigset_t previous_mask_{};
    struct sigaction previous_pipe_ {};
};

}  // namespace ironmarch::terminal
