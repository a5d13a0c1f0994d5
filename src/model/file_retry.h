// Whole transfers over FileCalls: an interrupted call is repeated (not for ever), a
// short transfer is a failure. Shared by the saved game's writes and its backup's.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <span>

#include "model/file_io.h"

namespace ironmarch::model::detail {

inline constexpr int kMaxInterruptedTries = 16;

// Reads exactly bytes.size() bytes at offset in one call.
inline bool read_all(FileCalls& calls, int fd, std::span<std::uint8_t> bytes, off_t at) {
    for (int attempt = 0; attempt < kMaxInterruptedTries; ++attempt) {
        const ssize_t got = calls.pread(fd, bytes.data(), bytes.size(), at);
        if (got < 0 && errno == EINTR) continue;
        return got >= 0 && static_cast<std::size_t>(got) == bytes.size();
    }
    return false;
}

// Writes exactly bytes.size() bytes at offset in one call.
inline bool write_all(FileCalls& calls, int fd, std::span<const std::uint8_t> bytes, off_t at) {
    for (int attempt = 0; attempt < kMaxInterruptedTries; ++attempt) {
        const ssize_t written = calls.pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0 && errno == EINTR) continue;
        return written >= 0 && static_cast<std::size_t>(written) == bytes.size();
    }
    return false;
}

inline bool sync(FileCalls& calls, int fd) {
    for (int attempt = 0; attempt < kMaxInterruptedTries; ++attempt) {
        if (calls.fsync(fd) == 0) return true;
        if (errno != EINTR) return false;
    }
    return false;
}

}  // namespace ironmarch::model::detail
