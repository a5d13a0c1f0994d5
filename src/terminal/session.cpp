#include "terminal/session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "terminal/synchronized_output.h"

namespace ironmarch::terminal {
namespace {

// The faults, and SIGTRAP and SIGSYS, which the processor or a seccomp filter raise as
// faults too.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Shared with the crash handler, which can reach nothing else: the bytes that give the
// terminal back and the modes it had.
char g_restore[512];
std::size_t g_restore_size = 0;
int g_restore_fd = -1;
int g_restore_flags = -1;
int g_modes_fd = -1;
termios g_saved_modes{};
volatile sig_atomic_t g_crash_armed = 0;
struct sigaction g_crash_previous[std::size(kCrashSignals)];
char g_crash_stack[64 * 1024];

// Async-signal-safe: write, fcntl, tcsetattr, sigaction and raise only. A fault raised by the
// processor happens again when the handler returns, now under the previous action, with its
// own address; a signal sent by kill or abort is raised again.
void on_crash(int signo, siginfo_t* info, void*) {
    if (g_crash_armed) {
        const ssize_t written = write(g_restore_fd, g_restore, g_restore_size);
        (void)written;  // nothing more can be done about a failed write here
        if (g_restore_flags >= 0) fcntl(g_restore_fd, F_SETFL, g_restore_flags);
        tcsetattr(g_modes_fd, TCSANOW, &g_saved_modes);
    }
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] != signo) continue;
        struct sigaction previous = g_crash_previous[i];
        if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN)
            previous.sa_handler = SIG_DFL;  // an ignored crash would carry on crashing
        sigaction(signo, &previous, nullptr);
    }
    if (info == nullptr || info->si_code <= 0) raise(signo);
}

termios raw_modes(termios t) {
    // No input translation, no flow control (Ctrl-S and Ctrl-Q are ordinary bytes), no
    // output processing (a line feed only moves down), no echo, bytes as they come; ISIG
    // stays, so the terminal's signal keys still work.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_lflag |= ISIG;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

}  // namespace

bool write_all(int fd, std::string_view bytes, std::chrono::milliseconds patience) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + patience;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A non-blocking terminal that is full: wait a while for it to take more.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (left.count() <= 0) return false;
            pollfd out{fd, POLLOUT, 0};
            const int ready = poll(&out, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno != EINTR) return false;
            continue;
        }
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

Session::Session(int in_fd, int out_fd, const TerminalDescription& d)
    : in_fd_(in_fd), out_fd_(out_fd), out_flags_(fcntl(out_fd, F_GETFL)) {
    if (tcgetattr(in_fd_, &saved_) != 0)
        throw std::system_error(errno, std::generic_category(), "tcgetattr");
    raw_ = raw_modes(saved_);

    // The set-up steps in order; each undo comes back in reverse.
    if (!d.enter_screen.empty()) steps_.push_back({d.enter_screen, d.leave_screen});
    if (d.mouse) {
        // One mode a time: some emulators take only the first of a combined sequence.
        steps_.push_back({"\x1b[?1000h", "\x1b[?1000l"});
        if (*d.mouse == MouseProtocol::Sgr) steps_.push_back({"\x1b[?1006h", "\x1b[?1006l"});
    }
    steps_.push_back({"\x1b[?2004h", "\x1b[?2004l"});
    if (!d.drawing.hide_cursor.empty())
        steps_.push_back({d.drawing.hide_cursor, d.drawing.show_cursor});
    // Synchronized output may be open when a frame was cut short; attributes back to normal.
    undo_bytes_ = kSyncEnd;
    undo_bytes_ += "\x1b[m";
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) undo_bytes_ += it->undo;
    // Without an alternate screen the editor's screen would stay behind the shell's prompt.
    if (d.enter_screen.empty()) undo_bytes_ += "\x1b[H\x1b[2J";

    // The crash path, on its own stack so that it runs even when the stack overflowed.
    const std::size_t size = std::min(undo_bytes_.size(), sizeof g_restore);
    std::memcpy(g_restore, undo_bytes_.data(), size);
    g_restore_size = size;
    g_restore_fd = out_fd_;
    g_restore_flags = out_flags_;
    g_modes_fd = in_fd_;
    g_saved_modes = saved_;
    stack_t stack{};
    stack.ss_sp = g_crash_stack;
    stack.ss_size = sizeof g_crash_stack;
    sigaltstack(&stack, nullptr);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        struct sigaction action {};
        action.sa_sigaction = on_crash;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigaction(kCrashSignals[i], &action, &g_crash_previous[i]);
    }
}

Session::~Session() {
    leave();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &g_crash_previous[i], nullptr);
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
}

std::string Session::enter() {
    tcsetattr(in_fd_, TCSANOW, &raw_);
    // A frame waits in poll for a terminal that does not read; the loop never blocks in write.
    // Where input and output share the terminal's open file, reads wait in poll anyway.
    if (out_flags_ >= 0) fcntl(out_fd_, F_SETFL, out_flags_ | O_NONBLOCK);
    g_crash_armed = 1;
    entered_ = true;
    std::string bytes;
    for (const Step& s : steps_) bytes += s.set;
    return bytes;
}

bool Session::in_foreground() const {
    const pid_t group = tcgetpgrp(in_fd_);
    return group < 0 || group == getpgrp();
}

void Session::leave(std::string_view pending) {
    if (!entered_) return;
    entered_ = false;
    const bool written = write_all(out_fd_, std::string(pending) + undo_bytes_);
    // Waiting for the output to drain would wait for ever on a terminal that does not read.
    tcsetattr(in_fd_, written ? TCSADRAIN : TCSANOW, &saved_);
    if (out_flags_ >= 0) fcntl(out_fd_, F_SETFL, out_flags_);
    g_crash_armed = 0;
}

}  // namespace ironmarch::terminal
