#include "terminal/signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <system_error>

namespace ironmarch::terminal {
namespace {

// The terminating signals below SIGRTMIN. SIGTRAP and SIGSYS are left to the crash path,
// which also catches them when the processor or a seccomp filter raises them.
constexpr int kTerminatingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT,   SIGTERM, SIGUSR1,
                                       SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU,
                                       SIGXFSZ, SIGSTKFLT, SIGIO,     SIGPWR};

constexpr int kLoopSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

sigset_t handled_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signo : kTerminatingSignals) sigaddset(&set, signo);
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) sigaddset(&set, signo);
    for (int signo : kLoopSignals) sigaddset(&set, signo);
    return set;
}

void change_mask(int how, int signo) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    sigprocmask(how, &set, nullptr);
}

}  // namespace

bool is_terminating(int signo) {
    if (signo >= SIGRTMIN && signo <= SIGRTMAX) return true;
    for (int s : kTerminatingSignals)
        if (s == signo) return true;
    return false;
}

Signals::Signals() {
    const sigset_t set = handled_signals();
    if (sigprocmask(SIG_BLOCK, &set, &previous_mask_) != 0)
        throw std::system_error(errno, std::generic_category(), "sigprocmask");
    fd_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0) {
        const int err = errno;
        sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
        throw std::system_error(err, std::generic_category(), "signalfd");
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous_pipe_);
}

Signals::~Signals() {
    sigaction(SIGPIPE, &previous_pipe_, nullptr);
    close(fd_);
    // A terminating signal still pending now ends the process by its default action: the
    // terminal was given back already.
    sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

std::vector<int> Signals::take() {
    std::vector<int> signals;
    signalfd_siginfo infos[16];
    for (;;) {
        const ssize_t n = read(fd_, infos, sizeof infos);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const auto count = static_cast<std::size_t>(n) / sizeof infos[0];
        for (std::size_t k = 0; k < count; ++k)
            signals.push_back(static_cast<int>(infos[k].ssi_signo));
        if (count < std::size(infos)) break;  // nothing more waits
    }
    return signals;
}

void Signals::stop_process() {
    // SIGTSTP keeps its default action (stop); it only waits behind the mask. Raised, then
    // let through, it stops the process here until SIGCONT.
    raise(SIGTSTP);
    change_mask(SIG_UNBLOCK, SIGTSTP);
    change_mask(SIG_BLOCK, SIGTSTP);
}

}  // namespace ironmarch::terminal
