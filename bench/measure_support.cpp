/*
 * Takes figures about a running process from the text files the kernel keeps under /proc, and
 * drains a pseudo-terminal until its byte count stops growing.
 */
#include "measure_support.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace ironmarch::bench {

long proc_field(pid_t pid, const std::string& file, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    // The colon in the compared prefix keeps a longer field name from matching. std::stol skips
    // the blanks and stops at the unit, so "VmHWM:   1234 kB" gives 1234.
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

Calls calls_of(pid_t pid) {
    return {proc_field(pid, "io", "syscr"), proc_field(pid, "io", "syscw")};
}

double cpu_ms_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns / 1e6;
}

long peak_kb_of(pid_t pid) {
    return proc_field(pid, "status", "VmHWM");
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The values 4, 1, 3, 2 sort to 1, 2, 3, 4 and give (2 + 3) / 2 = 2.5.
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void settle(e2e::PtyTerminal& t, std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const std::size_t before = t.total_bytes();
        t.pump(quiet);
        // Quiet means one whole pump that added no bytes.
        if (t.total_bytes() == before) return;
    }
}

bool installed(const std::string& program) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (::access((dir + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace ironmarch::bench
