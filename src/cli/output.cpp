/*
 * Writes text to standard output and flushes it, so that a failure hidden by buffering shows up
 * here.
 */
#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/options.h"

namespace ironmarch::cli {

bool write_stdout(std::string_view text) {
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return true;
    // Saved before fprintf can change it; 0 leaves out the reason.
    const int error = errno;
    std::fprintf(stderr, "%s: write error%s%s\n", kProgram, error ? ": " : "",
                 error ? std::strerror(error) : "");
    return false;
}

}  // namespace ironmarch::cli
