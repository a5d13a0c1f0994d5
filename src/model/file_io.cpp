#include "model/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/backup.h"
#include "model/file_retry.h"
#include "model/format.h"

namespace ironmarch::model {
namespace {

// Flags of every open: no inheritance, no controlling terminal, and no waiting
// for a writer or reader at the other end of a FIFO.
constexpr int kCommonFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// A saved game is a few dozen KiB. A file far larger is no saved game, and is not
// read whole into memory for a backup.
constexpr off_t kMaxBackupSize = off_t{64} << 20;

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

std::optional<FileStamp> stamp_of(FileCalls& calls, int fd) {
    struct stat st {};
    if (calls.fstat(fd, &st) != 0) return std::nullopt;
    return FileStamp::of(st);
}

// The bytes from the patch's first to its last offset, as the file holds them now.
// With a backup due the whole file is read once, kept as the backup, and the span
// taken from it; otherwise only the span is read.
std::optional<std::vector<std::uint8_t>> read_span(FileCalls& calls, const std::string& name,
                                                   int fd, const struct stat& st, off_t first,
                                                   std::size_t length, bool backup) {
    if (!backup) {
        std::vector<std::uint8_t> span(length);
        if (!detail::read_all(calls, fd, span, first)) return std::nullopt;
        return span;
    }
    if (st.st_size > kMaxBackupSize) return std::nullopt;
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(st.st_size));
    if (!detail::read_all(calls, fd, whole, 0)) return std::nullopt;
    if (!write_backup(calls, name, whole, st.st_mode)) return std::nullopt;
    const auto begin = whole.begin() + first;
    return std::vector<std::uint8_t>(begin, begin + static_cast<std::ptrdiff_t>(length));
}

// The file was written and synced but its close failed, which may mean the bytes
// never reached it: it is opened again and the old span written back, provided
// the name still leads to the same file.
std::optional<FileStamp> write_back_after_close(FileCalls& calls, const std::string& name,
                                                const struct stat& before, off_t first,
                                                std::span<const std::uint8_t> old) {
    struct stat st {};
    const std::optional<int> fd = open_regular(calls, name, O_RDWR, st);
    if (!fd) return std::nullopt;
    std::optional<FileStamp> stamp;
    if (st.st_dev == before.st_dev && st.st_ino == before.st_ino &&
        detail::write_all(calls, *fd, old, first) && detail::sync(calls, *fd)) {
        stamp = stamp_of(calls, *fd);
    }
    calls.close(*fd);
    return stamp;
}

}  // namespace

int FileCalls::open(const char* path, int flags) {
    return ::open(path, flags);
}
int FileCalls::openat(int dir, const char* path, int flags, mode_t mode) {
    return ::openat(dir, path, flags, mode);
}
int FileCalls::fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}
int FileCalls::fstatat(int dir, const char* path, struct stat* st, int flags) {
    return ::fstatat(dir, path, st, flags);
}
ssize_t FileCalls::read(int fd, void* buf, std::size_t n) {
    return ::read(fd, buf, n);
}
ssize_t FileCalls::pread(int fd, void* buf, std::size_t n, off_t at) {
    return ::pread(fd, buf, n, at);
}
ssize_t FileCalls::pwrite(int fd, const void* buf, std::size_t n, off_t at) {
    return ::pwrite(fd, buf, n, at);
}
int FileCalls::fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int FileCalls::fsync(int fd) {
    return ::fsync(fd);
}
int FileCalls::renameat(int from_dir, const char* from, int to_dir, const char* to) {
    return ::renameat(from_dir, from, to_dir, to);
}
int FileCalls::unlinkat(int dir, const char* path, int flags) {
    return ::unlinkat(dir, path, flags);
}
int FileCalls::close(int fd) {
    return ::close(fd);
}

FileCalls& posix_file_calls() {
    static FileCalls calls;
    return calls;
}

FileStamp FileStamp::of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, static_cast<std::int64_t>(st.st_mtim.tv_sec),
            st.st_mtim.tv_nsec};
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

WriteResult write_patch(FileCalls& calls, const std::string& name, std::span<const PatchByte> patch,
                        const BackupDue& backup_due) {
    WriteResult result;
    struct stat st {};
    const std::optional<int> fd = open_regular(calls, name, O_RDWR, st);
    if (!fd) return result;

    // A patch byte at or beyond the end would lengthen the file: write nothing.
    std::uint32_t first = UINT32_MAX;
    std::uint32_t last = 0;
    for (const PatchByte& byte : patch) {
        if (static_cast<off_t>(byte.offset) >= st.st_size) {
            calls.close(*fd);
            return result;
        }
        first = std::min(first, byte.offset);
        last = std::max(last, byte.offset);
    }
    if (patch.empty()) {
        result.ok = calls.close(*fd) == 0;
        return result;
    }

    const bool backup = backup_due && backup_due(FileStamp::of(st));
    const std::optional<std::vector<std::uint8_t>> old =
        read_span(calls, name, *fd, st, first, last - first + 1, backup);
    if (!old) {
        calls.close(*fd);
        return result;
    }
    std::vector<std::uint8_t> span = *old;
    for (const PatchByte& byte : patch) span[byte.offset - first] = byte.value;

    bool written = detail::write_all(calls, *fd, span, first) && detail::sync(calls, *fd);
    if (written) {
        result.written = stamp_of(calls, *fd);
        written = result.written.has_value();
    }
    if (!written) {
        // Whatever part of the span reached the file, the old bytes go back over it.
        if (detail::write_all(calls, *fd, *old, first) && detail::sync(calls, *fd))
            result.written = stamp_of(calls, *fd);
    }
    const bool closed = calls.close(*fd) == 0;
    if (written && !closed) result.written = write_back_after_close(calls, name, st, first, *old);
    result.ok = written && closed;
    return result;
}

}  // namespace ironmarch::model
