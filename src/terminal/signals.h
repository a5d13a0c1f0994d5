// Signals as bytes on a pipe (the self-pipe), so that the loop learns of them in poll.
//
// The handlers only write the signal's number to the pipe. Terminating signals end the
// editor through the loop (restore, exit status 128 + n); SIGWINCH, SIGTSTP and SIGCONT are
// handled there too. SIGPIPE is ignored.
#pragma once

#include <signal.h>

#include <vector>

namespace ironmarch::terminal {

// Every signal that ends the editor: the loop restores the terminal first.
inline constexpr int kTerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,
                                              SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                                              SIGPROF, SIGXCPU, SIGXFSZ};

class SignalPipe {
  public:
    // Creates the pipe and installs the handlers; the destructor puts back what was there.
    SignalPipe();
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    // The end to poll for reading.
    int fd() const { return read_fd_; }
    // The signals that arrived since the last call, oldest first.
    std::vector<int> take();
    // Stops the process as SIGTSTP would have without the handler; returns once continued.
    static void stop_process();

  private:
    int read_fd_ = -1;
    std::vector<std::pair<int, struct sigaction>> previous_;
};

}  // namespace ironmarch::terminal
