/*
 * Reads the start of a regular file into a buffer sized from its status, all or nothing, and picks
 * the cash bytes out of such a buffer.
 */
#include "model/file_bytes.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "model/file_helpers.h"
#include "model/format.h"

namespace ironmarch::model {
namespace {

// Reads bytes.size() bytes at offset 0, in as many calls as the file needs.
bool read_fully(FileCalls& calls, int fd, std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    int interrupted = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            calls.pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        // The count runs over the whole transfer, not per chunk: fifteen interruptions are
        // retried, the sixteenth fails.
        if (got < 0 && errno == EINTR && ++interrupted < detail::kMaxInterruptedTries) continue;
        if (got <= 0) return false;  // an error, or the file ended early
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

StoredCash stored_cash(std::span<const std::uint8_t> file) {
    StoredCash cash;
    // A file of 20721 bytes gives one cash byte, one of 20720 or fewer gives none.
    for (std::size_t b = kCashOffset; b < kCashOffset + kCashLength && b < file.size(); ++b)
        cash.bytes.push_back(file[b]);
    return cash;
}

std::optional<FileBytes> read_file_bytes(FileCalls& calls, const std::string& name,
                                         std::size_t limit) {
    const int fd = calls.open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<FileBytes> result;
    if (calls.fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0) {
        FileBytes file;
        file.size = static_cast<std::uint64_t>(st.st_size);
        // The minimum is taken in 64 bits before narrowing; size keeps the full length, and a
        // limit of 0 succeeds without reading.
        file.bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(file.size, limit)));
        if (read_fully(calls, fd, file.bytes)) result = std::move(file);
    }
    // A failed check or read leaves result empty and still comes here, so the descriptor is
    // closed.
    if (calls.close(fd) != 0) return std::nullopt;
    return result;
}

}  // namespace ironmarch::model
