// Starting a program on a new pseudo-terminal: the process side of PtyTerminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <vector>

#include "pty_terminal.h"

namespace ironmarch::e2e {

struct SpawnedProgram {
    int master = -1;     // the pty's master side: non-blocking, close-on-exec
    int stderr_fd = -1;  // the standard error pipe (non-blocking), or -1 when it is the pty
    pid_t pid = -1;
    termios modes{};  // the pty's modes as set up, before the program could change them
};

// Starts the program as StartOptions describe: its own session with the pty (already at the
// requested size) as controlling terminal, default signal dispositions, an empty signal mask,
// the environment and working directory set. Throws std::system_error when it cannot start.
SpawnedProgram spawn_on_pty(const std::vector<std::string>& argv, const StartOptions& options);

// The exit status a waitpid status stands for: the exit code, or 128 + the signal.
int decode_status(int status);

}  // namespace ironmarch::e2e
