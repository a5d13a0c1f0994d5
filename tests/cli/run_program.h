// Runs a program to its end with its standard output and error captured.
#pragma once

#include <string>
#include <vector>

namespace ironmarch::cli_test {

struct Finished {
    int status = -1;  // the exit code, or 128 + the signal
    std::string out;
    std::string err;
};

struct RunOptions {
    std::vector<std::string> env = {"LC_ALL=C.UTF-8"};  // the whole environment
    std::string stdout_file;  // standard output into this file (such as /dev/full) instead
};

// argv[0] is the path of the program. Standard input is /dev/null. Throws std::runtime_error
// when the program cannot be started or does not end within ten seconds (it is then killed).
Finished run_program(const std::vector<std::string>& argv, const RunOptions& options = {});

}  // namespace ironmarch::cli_test
