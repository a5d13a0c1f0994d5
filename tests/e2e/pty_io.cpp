// PtyTerminal's program side: its end reaped, its output and standard error read, input
// written to it without either side blocking the other, the pty resized, and the pump.
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <stdexcept>

#include "pty_spawn.h"
#include "pty_terminal_impl.h"

namespace ironmarch::e2e {

using std::chrono::milliseconds;

PtyTerminal::Impl::~Impl() {
    if (pid > 0 && !reaped) {
        // The child leads its own session and process group: end the group with it.
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        int st = 0;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
    }
    if (master >= 0) ::close(master);
    if (err_fd >= 0) ::close(err_fd);
    vterm_free(vt);
}

bool PtyTerminal::Impl::reap() {
    if (pid <= 0 || reaped) return false;
    int st = 0;
    const pid_t r = ::waitpid(pid, &st, WNOHANG);
    if (r == pid) {
        reaped = true;
        status = decode_status(st);
        return true;
    }
    if (r < 0 && errno == ECHILD) {  // reaped elsewhere: the status is lost
        reaped = true;
        return true;
    }
    return false;
}

bool PtyTerminal::Impl::can_change() const {
    return (master >= 0 && !master_eof) || err_fd >= 0 || (pid > 0 && !reaped);
}

void PtyTerminal::Impl::resize(int cols, int rows) {
    if (cols <= 0 || rows <= 0) throw std::invalid_argument("resize to an empty screen");
    vterm_set_size(vt, rows, cols);
    if (master >= 0) {
        const winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0,
                         0};
        if (::ioctl(master, TIOCSWINSZ, &ws) < 0) throw_errno(errno, "TIOCSWINSZ");
    }
}

// Reads all the program's output available now. Returns whether anything happened.
bool PtyTerminal::Impl::read_master() {
    if (master < 0 || master_eof) return false;
    bool happened = false;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n > 0) {
            feed(buffer, static_cast<std::size_t>(n));
            happened = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // 0 or EIO: no process holds the terminal open any more.
        master_eof = true;
        return true;
    }
    return happened;
}

bool PtyTerminal::Impl::read_stderr() {
    if (err_fd < 0) return false;
    bool happened = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(err_fd, buffer, sizeof buffer);
        if (n > 0) {
            err_text.append(buffer, static_cast<std::size_t>(n));
            happened = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        ::close(err_fd);
        err_fd = -1;
        return true;
    }
    return happened;
}

// Writes everything to the program, reading its output meanwhile so that neither side can
// block the other. Returns 0 or the errno of the failure.
int PtyTerminal::Impl::write_all(std::string_view data) {
    if (master < 0) return EBADF;
    const auto deadline = Clock::now() + kDefaultTimeout;
    while (!data.empty()) {
        const ssize_t n = ::write(master, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
        if (Clock::now() >= deadline) return ETIMEDOUT;
        pollfd p{master, static_cast<short>(POLLOUT | (master_eof ? 0 : POLLIN)), 0};
        if (::poll(&p, 1, remaining_ms(deadline, milliseconds{50})) > 0 &&
            (p.revents & POLLIN) != 0) {
            read_master();
        }
    }
    return 0;
}

// Sends the emulator's replies (to DSR, DA, ...) as a terminal does; a program that has gone
// no longer gets them.
void PtyTerminal::Impl::flush_replies() {
    while (!replies.empty()) {
        std::string data;
        data.swap(replies);
        if (write_all(data) != 0) {
            replies.clear();
            return;
        }
    }
}

void PtyTerminal::Impl::send(std::string_view bytes) {
    flush_replies();
    if (master < 0) throw std::logic_error("send: the terminal was not started");
    if (const int error = write_all(bytes); error != 0) throw_errno(error, "send to program");
}

bool PtyTerminal::Impl::pump(milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    bool happened = reap();
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    if (master >= 0 && !master_eof) fds[count++] = {master, POLLIN, 0};
    if (err_fd >= 0) fds[count++] = {err_fd, POLLIN, 0};
    if (count == 0) {
        // All output is read; only the program's end can still come.
        if (!happened && pid > 0 && !reaped) {
            ::poll(nullptr, 0, remaining_ms(deadline, milliseconds{10}));
            happened = reap();
        }
        return happened;
    }
    const int ms = happened ? 0 : remaining_ms(deadline, milliseconds{INT_MAX});
    const int r = ::poll(fds.data(), count, ms);
    if (r < 0 && errno != EINTR) throw_errno(errno, "poll");
    if (r > 0) {
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            happened |= fds[i].fd == master ? read_master() : read_stderr();
        }
    }
    flush_replies();
    happened |= reap();
    return happened;
}

}  // namespace ironmarch::e2e
