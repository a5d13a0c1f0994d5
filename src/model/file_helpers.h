// What the saved game's reads and writes, its backup and its journal share over FileCalls:
// opening a regular file, whole transfers (an interrupted call is repeated, not for ever; a
// short transfer is a failure), and a saved game found under its real name.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/file_calls.h"

namespace ironmarch::model::detail {

// Flags of every open: no inheritance, no controlling terminal, and no waiting for a writer
// or reader at the other end of a FIFO.
inline constexpr int kCommonFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Opens name and checks that it is a regular file, so that a FIFO, device or directory named
// like a saved game fails cleanly; the descriptor is closed again on failure.
std::optional<int> open_regular(FileCalls& calls, const std::string& name, int flags,
                                struct stat& st);

std::optional<FileStamp> stamp_of(FileCalls& calls, int fd);

// A saved game open as fd, with its status and the name it has in its directory: a symbolic
// link resolved to its target, so that its journal and backup stand beside the real file.
struct OpenGame {
    int fd = -1;
    struct stat st {};
    std::string name;
};

// Opens the regular file name as open_regular does, without following a symbolic link in its
// last part: a link costs the resolution of its target, a plain name nothing more.
std::optional<OpenGame> open_game(FileCalls& calls, const std::string& name, int flags);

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
