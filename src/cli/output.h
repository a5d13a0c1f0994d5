// Standard output that reports its failure: a full disk or a closed pipe is an error, not a
// silent success.
#pragma once

#include <string_view>

namespace ironmarch::cli {

// Writes text to standard output and flushes it. On failure writes "ironmarch-editor: write
// error: <reason>" to standard error and returns false.
bool write_stdout(std::string_view text);

}  // namespace ironmarch::cli
