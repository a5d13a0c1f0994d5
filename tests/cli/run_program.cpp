/*
 * Starts a child with fork and execve, collects its output through two pipes and turns its end
 * into a Finished. Both pipes are read in one poll loop, because a child blocked on a full pipe
 * would never end if the other were drained first.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <stdexcept>

namespace ironmarch::cli_test {
namespace {

long long now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

}  // namespace

Finished run_program(const std::vector<std::string>& argv, const RunOptions& options) {
    int out[2], err[2];
    // Close-on-exec drops the original pipe ends at execve; the copies made by dup2 lack the flag
    // and stay open.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // The pointers borrow the strings of argv and options; both arrays are ready before the fork
    // and end in the null that execve needs.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const auto& e : options.env) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int to = options.stdout_file.empty() ? out[1] : open(options.stdout_file.c_str(), O_WRONLY);
        if (in < 0 || to < 0 || dup2(in, 0) < 0 || dup2(to, 1) < 0 || dup2(err[1], 2) < 0)
            _exit(126);
        execve(args[0], args.data(), env.data());
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(out[1]);
    close(err[1]);
    Finished run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&run.out, &run.err};
    const long long deadline = now_ms() + 10000;
    int open_fds = 2;
    while (open_fds > 0) {
        // Recomputed on each pass, so the limit covers the whole run: after 3 seconds, poll gets
        // 7000 ms.
        const long long left = deadline - now_ms();
        if (left <= 0 || poll(fds, 2, static_cast<int>(left)) <= 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            close(out[0]);
            close(err[0]);
            throw std::runtime_error("the program did not end in time: " + argv[0]);
        }
        for (int k = 0; k < 2; ++k) {
            // A pipe closed without data left may report POLLHUP alone; the read then returns 0.
            if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[k].fd, buffer, sizeof buffer);
            if (n > 0) {
                texts[k]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[k].fd);
                // poll skips negative descriptors.
                fds[k].fd = -1;
                --open_fds;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by SIGKILL (9) gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace ironmarch::cli_test
