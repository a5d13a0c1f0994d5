/*
 * Starts a program on a new pseudo-terminal and hands back the descriptors, the process id and the
 * terminal settings. The environment, the program's path and the argument arrays are built before
 * the fork, because the child may not allocate memory. The child then takes the terminal as its
 * own, restores default signal handling and calls execve. A failure on that way comes back through
 * a close-on-exec pipe, and the parent waits on this pipe before it returns, so that it can throw
 * the child's error as its own.
 */
#include "pty_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>

extern char** environ;

namespace ironmarch::e2e {
namespace {

[[noreturn]] void throw_errno(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Variables of the outer environment that would change what the program sees of the terminal
// or the locale.
bool is_dropped(std::string_view name) {
    static constexpr std::array<std::string_view, 14> kExact = {
        "TERM",          "COLORTERM",    "COLUMNS",     "LINES",           "LANG",
        "LANGUAGE",      "TERM_PROGRAM", "VTE_VERSION", "KONSOLE_VERSION", "WT_SESSION",
        "XTERM_VERSION", "TMUX",         "STY",         "NO_COLOR"};
    if (std::find(kExact.begin(), kExact.end(), name) != kExact.end()) return true;
    // These match by prefix: LC_CTYPE goes, while LESS stays.
    return name.starts_with("LC_") || name.starts_with("NCURSES_");
}

class Environment {
  public:
    Environment() {
        for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
            const std::string_view entry(*e);
            const auto eq = entry.find('=');
            // An entry without '=' has no name to match and is left out too.
            if (eq == std::string_view::npos || is_dropped(entry.substr(0, eq))) continue;
            entries_.emplace_back(entry);
        }
    }

    // Old entries of the name go first, so at most one is left; nullopt just removes the variable.
    // The test for '=' after the name keeps TERMINFO when TERM is set.
    void set(const std::string& name, const std::optional<std::string>& value) {
        std::erase_if(entries_, [&](const std::string& entry) {
            return entry.size() > name.size() && entry.starts_with(name) &&
                   entry[name.size()] == '=';
        });
        if (value) entries_.push_back(name + '=' + *value);
    }

    std::optional<std::string> get(const std::string& name) const {
        for (const auto& entry : entries_) {
            if (entry.size() > name.size() && entry.starts_with(name) &&
                entry[name.size()] == '=') {
                return entry.substr(name.size() + 1);
            }
        }
        return std::nullopt;
    }

    const std::vector<std::string>& entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
};

bool is_executable_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string find_program(const std::string& name, const Environment& env) {
    // A name with a slash skips the search and is not checked here. If it is relative, execve
    // resolves it after the child's chdir, so from the working directory.
    if (name.find('/') != std::string::npos) return name;
    const std::string path = env.get("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
    std::size_t begin = 0;
    for (;;) {
        // Without a further colon, find gives npos and min turns it into the end of the path. An
        // empty entry means the current directory: "/a::/b" tries /a, then ".", then /b.
        const std::size_t end = std::min(path.find(':', begin), path.size());
        const std::string dir = end > begin ? path.substr(begin, end - begin) : ".";
        const std::string candidate = dir + '/' + name;
        if (is_executable_file(candidate)) return candidate;
        if (end == path.size()) break;
        begin = end + 1;
    }
    throw_errno(ENOENT, "cannot find " + name + " in PATH");
}

// The pointers borrow from strings, which must outlive the result unchanged. execve needs the
// closing nullptr.
std::vector<char*> c_strings(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

bool set_nonblocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// What the child reports through the exec pipe when it fails before the program runs.
enum ChildStage : int { kSetup = 0, kChdir = 1, kExec = 2 };

struct ChildSetup {
    int slave;
    int stderr_fd;  // the pipe's write end, or -1 for the pty
    int report_fd;
    const char* directory;  // nullptr: stay
    const char* program;
    char* const* argv;
    char* const* envp;
};

// Runs in the forked child: only async-signal-safe calls until execve.
[[noreturn]] void run_child(const ChildSetup& s) {
    const auto fail = [&](int stage) {
        // errno is read before any other call can change it. _exit leaves out the exit handlers
        // and stdio buffers copied from the parent.
        const int message[2] = {stage, errno};
        [[maybe_unused]] const ssize_t n = ::write(s.report_fd, message, sizeof message);
        ::_exit(127);
    };
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    // Ignored signals would stay ignored across exec. The calls for SIGKILL and SIGSTOP fail,
    // which does no harm.
    for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
    // Only a session leader can take a controlling terminal, so setsid comes first.
    if (::setsid() < 0 || ::ioctl(s.slave, TIOCSCTTY, 0) < 0) fail(kSetup);
    if (::dup2(s.slave, 0) < 0 || ::dup2(s.slave, 1) < 0 ||
        ::dup2(s.stderr_fd >= 0 ? s.stderr_fd : s.slave, 2) < 0) {
        fail(kSetup);
    }
    if (s.directory != nullptr && ::chdir(s.directory) < 0) fail(kChdir);
    sigset_t none;
    // The signal mask survives exec, so the program would otherwise start with all signals
    // blocked. The handlers are already reset by now.
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(s.program, s.argv, s.envp);
    fail(kExec);
    ::_exit(127);  // not reached
}

}  // namespace

// Follows the shell: exit code 3 gives 3, death by SIGKILL (9) gives 137.
int decode_status(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

SpawnedProgram spawn_on_pty(const std::vector<std::string>& argv, const StartOptions& options) {
    if (argv.empty()) throw std::invalid_argument("PtyTerminal::start without a program");
    if (options.cols <= 0 || options.rows <= 0) {
        throw std::invalid_argument("PtyTerminal::start with an empty screen");
    }

    Environment env;
    env.set("TERM", "xterm-256color");
    env.set("LANG", "C.UTF-8");
    env.set("LC_ALL", "C.UTF-8");
    // The caller's variables come last and so override the three above; a PATH among them also
    // steers find_program.
    for (const auto& [name, value] : options.env) env.set(name, value);
    const std::string program = find_program(argv[0], env);
    const std::vector<char*> c_argv = c_strings(argv);
    const std::vector<char*> c_envp = c_strings(env.entries());
    const std::string directory = options.working_directory.string();

    // O_NOCTTY keeps the terminal from becoming this process's own, and O_CLOEXEC keeps the
    // descriptor out of the started program.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) throw_errno(errno, "posix_openpt");
    int slave = -1;
    std::array<int, 2> err_pipe{-1, -1};
    std::array<int, 2> report_pipe{-1, -1};
    const auto close_all = [&] {
        for (int fd : {master, slave, err_pipe[0], err_pipe[1], report_pipe[0], report_pipe[1]}) {
            if (fd >= 0) ::close(fd);
        }
    };
    char slave_name[128];
    const winsize ws{static_cast<unsigned short>(options.rows),
                     static_cast<unsigned short>(options.cols), 0, 0};
    // The chain stops at the first failure. Descriptors not yet opened are still -1, which
    // close_all skips. The window size is set before the fork, so the program finds it right from
    // its start.
    if (::grantpt(master) < 0 || ::unlockpt(master) < 0 ||
        ::ptsname_r(master, slave_name, sizeof slave_name) != 0 ||
        ::ioctl(master, TIOCSWINSZ, &ws) < 0 ||
        (slave = ::open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0 ||
        (options.separate_stderr && ::pipe2(err_pipe.data(), O_CLOEXEC) < 0) ||
        ::pipe2(report_pipe.data(), O_CLOEXEC) < 0 || !set_nonblocking(master) ||
        (err_pipe[0] >= 0 && !set_nonblocking(err_pipe[0]))) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        close_all();
        throw_errno(error, "setting up the pseudo-terminal");
    }
    // A UTF-8 terminal, as a terminal emulator under a UTF-8 locale sets it up.
    termios tio{};
    if (::tcgetattr(slave, &tio) == 0) {
        tio.c_iflag |= IUTF8;
        ::tcsetattr(slave, TCSANOW, &tio);
    }

    const ChildSetup setup{slave,           err_pipe[1],
                           report_pipe[1],  directory.empty() ? nullptr : directory.c_str(),
                           program.c_str(), c_argv.data(),
                           c_envp.data()};
    // No signal handler may run in the child between fork and exec.
    sigset_t all;
    sigset_t old;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t pid = ::fork();
    if (pid == 0) run_child(setup);
    const int fork_error = errno;
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) {
        close_all();
        throw_errno(fork_error, "fork");
    }
    ::close(slave);
    // With the parent's copy closed, reading the master can report the end once the last process
    // lets go of the terminal. The -1 stops close_all from closing a reused number.
    slave = -1;
    ::close(report_pipe[1]);
    // While the parent held this write end, the read below would never see the pipe close.
    report_pipe[1] = -1;
    if (err_pipe[1] >= 0) {
        ::close(err_pipe[1]);
        err_pipe[1] = -1;
    }

    // The report pipe closes at exec; a message on it means the child failed before.
    int message[2] = {0, 0};
    ssize_t n = 0;
    do {
        n = ::read(report_pipe[0], message, sizeof message);
    } while (n < 0 && errno == EINTR);
    // A successful exec gives 0 bytes. A full message means the child is exiting, so it is reaped
    // here and leaves no zombie.
    if (n == static_cast<ssize_t>(sizeof message)) {
        int st = 0;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
        close_all();
        static constexpr std::array<const char*, 3> kStage = {"setting up", "changing directory",
                                                              "executing"};
        const int stage = std::clamp(message[0], 0, 2);
        throw_errno(message[1], std::string("starting ") + argv[0] + ": " +
                                    kStage[static_cast<std::size_t>(stage)]);
    }
    ::close(report_pipe[0]);

    // The caller now owns both descriptors and must reap the process; the second is -1 without a
    // separate standard error.
    return SpawnedProgram{master, err_pipe[0], pid, tio};
}

}  // namespace ironmarch::e2e
