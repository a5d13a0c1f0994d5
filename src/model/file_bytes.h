// A saved game's bytes read whole (or up to a limit), for the command line's reports and
// comparisons: the cash bytes lie far behind the image that loading reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/file_calls.h"

namespace ironmarch::model {

struct FileBytes {
    std::vector<std::uint8_t> bytes;  // the first min(size, limit) bytes
    std::uint64_t size = 0;           // the file's length
};

// The cash bytes as the file stores them (offsets 20720 to 20722): fewer than three, or none,
// when the file ends before. Loading never reads them, so they stand beside the team.
struct StoredCash {
    std::vector<std::uint8_t> bytes;
};
// The cash bytes of a file's bytes, as far as they reach.
StoredCash stored_cash(std::span<const std::uint8_t> file);

// The first limit bytes of the regular file name (all of them when it is shorter), read
// with pread until done (an interrupted call is repeated); the file is closed before this
// returns. Nothing when the file cannot be opened, is not a regular file, a read fails,
// the file ends before its length said, or the close fails.
std::optional<FileBytes> read_file_bytes(FileCalls& calls, const std::string& name,
                                         std::size_t limit);

}  // namespace ironmarch::model
