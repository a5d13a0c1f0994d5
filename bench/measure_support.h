// What the measuring programs read of an editor running in a pseudo-terminal: figures from
// /proc/PID (so no tracer is needed), the median of runs, and its output read until quiet.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "pty_terminal.h"

namespace ironmarch::bench {

// The number after "name:" on a line of /proc/PID/file; -1 when there is none.
long proc_field(pid_t pid, const std::string& file, const std::string& name);

// Read and write calls so far (syscr and syscw of /proc/PID/io).
struct Calls {
    long reads = 0;
    long writes = 0;
};
Calls calls_of(pid_t pid);

// CPU time spent so far, in milliseconds (/proc/PID/schedstat).
double cpu_ms_of(pid_t pid);

// The peak resident memory in kB (VmHWM of /proc/PID/status).
long peak_kb_of(pid_t pid);

// The middle value, or the mean of the two middle ones; 0 for none.
double median(std::vector<double> v);

// Reads the program's output until it has been quiet for `quiet` (at most `limit`).
void settle(e2e::PtyTerminal& t, std::chrono::milliseconds quiet,
            std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

// Whether the program is installed in /usr/bin, /bin or /usr/local/bin.
bool installed(const std::string& program);

}  // namespace ironmarch::bench
