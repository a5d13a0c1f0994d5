#include "model/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/format.h"

namespace ironmarch::model {
namespace {

// Flags of every open: no inheritance, no controlling terminal, and no waiting
// for a writer or reader at the other end of a FIFO.
constexpr int kCommonFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// An interrupted call is repeated, but not for ever.
constexpr int kMaxInterruptedTries = 16;

// Opens name and checks that it is a regular file; the descriptor is closed again
// on failure.
std::optional<int> open_regular(FileCalls& calls, const std::string& name, int flags,
                                struct stat& st) {
    const int fd = calls.open(name.c_str(), flags | kCommonFlags);
    if (fd < 0) return std::nullopt;
    if (calls.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls.close(fd);
        return std::nullopt;
    }
    return fd;
}

// Writes bytes at offset in one call, repeated only when interrupted before any
// byte was written.
bool write_run(FileCalls& calls, int fd, std::span<const std::uint8_t> bytes, off_t at) {
    for (int attempt = 0; attempt < kMaxInterruptedTries; ++attempt) {
        const ssize_t written = calls.pwrite(fd, bytes.data(), bytes.size(), at);
        if (written < 0 && errno == EINTR) continue;
        return written >= 0 && static_cast<std::size_t>(written) == bytes.size();
    }
    return false;
}

bool sync(FileCalls& calls, int fd) {
    for (int attempt = 0; attempt < kMaxInterruptedTries; ++attempt) {
        if (calls.fsync(fd) == 0) return true;
        if (errno != EINTR) return false;
    }
    return false;
}

// Writes the patch in runs of consecutive offsets.
bool write_runs(FileCalls& calls, int fd, std::span<const PatchByte> patch) {
    std::vector<std::uint8_t> run;
    std::size_t k = 0;
    while (k < patch.size()) {
        const std::uint32_t start = patch[k].offset;
        run.clear();
        while (k < patch.size() && patch[k].offset == start + run.size()) {
            run.push_back(patch[k].value);
            ++k;
        }
        if (!write_run(calls, fd, run, static_cast<off_t>(start))) return false;
    }
    return true;
}

}  // namespace

int FileCalls::open(const char* path, int flags) {
    return ::open(path, flags);
}
int FileCalls::fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
ssize_t FileCalls::read(int fd, void* buf, std::size_t n) {
    return ::read(fd, buf, n);
}
ssize_t FileCalls::pwrite(int fd, const void* buf, std::size_t n, off_t at) {
    return ::pwrite(fd, buf, n, at);
}
int FileCalls::fsync(int fd) {
    return ::fsync(fd);
}
int FileCalls::close(int fd) {
    return ::close(fd);
}

FileCalls& posix_file_calls() {
    static FileCalls calls;
    return calls;
}

std::optional<std::vector<std::uint8_t>> read_image(FileCalls& calls, const std::string& name) {
    struct stat st {};
    const std::optional<int> fd = open_regular(calls, name, O_RDONLY, st);
    if (!fd) return std::nullopt;

    std::vector<std::uint8_t> image(kImageSize, 0);
    ssize_t got = calls.read(*fd, image.data(), image.size());
    if (got < 0 && errno == EINTR) got = calls.read(*fd, image.data(), image.size());
    const bool closed = calls.close(*fd) == 0;

    const auto expected =
        static_cast<std::size_t>(std::min<off_t>(st.st_size, static_cast<off_t>(kImageSize)));
    if (!closed || got < 0 || static_cast<std::size_t>(got) < expected) return std::nullopt;
    image.resize(static_cast<std::size_t>(got));
    return image;
}

bool write_patch(FileCalls& calls, const std::string& name, std::span<const PatchByte> patch) {
    struct stat st {};
    const std::optional<int> fd = open_regular(calls, name, O_RDWR, st);
    if (!fd) return false;

    // A patch byte at or beyond the end would lengthen the file: write nothing.
    for (const PatchByte& byte : patch) {
        if (static_cast<off_t>(byte.offset) >= st.st_size) {
            calls.close(*fd);
            return false;
        }
    }
    const bool written = write_runs(calls, *fd, patch) && sync(calls, *fd);
    const bool closed = calls.close(*fd) == 0;
    return written && closed;
}

}  // namespace ironmarch::model
