#include "terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace ironmarch::terminal {
namespace {

int g_write_fd = -1;

void on_signal(int signo) {
    const int saved = errno;  // the interrupted code may look at errno next
    const unsigned char byte = static_cast<unsigned char>(signo);
    const ssize_t n = write(g_write_fd, &byte, 1);
    (void)n;  // a full pipe holds enough signals already
    errno = saved;
}

constexpr int kLoopSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

}  // namespace

SignalPipe::SignalPipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    read_fd_ = fds[0];
    g_write_fd = fds[1];
    const auto install = [&](int signo, void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;  // poll wakes on the pipe; other calls carry on
        struct sigaction old {};
        if (sigaction(signo, &action, &old) == 0) previous_.emplace_back(signo, old);
    };
    for (int signo : kTerminatingSignals) install(signo, on_signal);
    for (int signo : kLoopSignals) install(signo, on_signal);
    install(SIGPIPE, SIG_IGN);
}

SignalPipe::~SignalPipe() {
    for (auto it = previous_.rbegin(); it != previous_.rend(); ++it)
        sigaction(it->first, &it->second, nullptr);
    close(read_fd_);
    close(g_write_fd);
    g_write_fd = -1;
}

std::vector<int> SignalPipe::take() {
    std::vector<int> signals;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t n = read(read_fd_, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        signals.insert(signals.end(), bytes, bytes + n);
        if (static_cast<std::size_t>(n) < sizeof bytes) break;  // the pipe is empty now
    }
    return signals;
}

void SignalPipe::stop_process() {
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace ironmarch::terminal
