/*
 * Connects the file layer to the operating system and reads a saved game's image. FileCalls
 * forwards to the POSIX functions, and the reading code goes through it alone, so a derived class
 * can stand in. Reading an image first lets a leftover journal be played back, then opens the file
 * afresh, reads it once and compares the result with the size taken at opening.
 */
#include "model/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/backup.h"
#include "model/file_open.h"
#include "model/format.h"
#include "model/journal.h"

namespace ironmarch::model {

// On success st holds the file's status and the caller owns the descriptor. The type is checked on
// the open descriptor and not on the name, so the name can't come to mean another file between
// check and use.
std::optional<int> detail::open_regular(FileCalls& calls, const std::string& name, int flags,
                                        struct stat& st) {
    const int fd = calls.open(name.c_str(), flags | kCommonFlags);
    if (fd < 0) return std::nullopt;
    if (calls.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls.close(fd);
        return std::nullopt;
    }
    return fd;
}

std::optional<FileStamp> detail::stamp_of(FileCalls& calls, int fd) {
    struct stat st {};
    if (calls.fstat(fd, &st) != 0) return std::nullopt;
    return FileStamp::of(st);
}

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

std::optional<std::vector<std::string>> FileCalls::list(int dir) {
    // closedir also closes the descriptor given to fdopendir, so a duplicate is used and dir stays
    // open for the caller. The two share one read position, which is why the stream is rewound
    // before reading.
    const int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return std::nullopt;
    DIR* d = ::fdopendir(copy);
    if (d == nullptr) {
        ::close(copy);
        return std::nullopt;
    }
    ::rewinddir(d);
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    return names;
}

FileCalls& posix_file_calls() {
    static FileCalls calls;
    return calls;
}

FileStamp FileStamp::of(const struct stat& st) {
    // The values are matched to the fields by position, so their order must follow the declaration
    // of FileStamp.
    return {st.st_dev,          st.st_ino,
            st.st_size,         static_cast<std::int64_t>(st.st_mtim.tv_sec),
            st.st_mtim.tv_nsec, static_cast<std::int64_t>(st.st_ctim.tv_sec),
            st.st_ctim.tv_nsec};
}

bool recover_before_load(FileCalls& calls, const std::string& name) {
    struct stat st {};
    const std::string journal = name + "~journal";
    // A symbolic link under the journal's name counts as present, even a dangling one, because it
    // isn't followed. Only ENOENT proves there is no journal; with any other error, such as
    // EACCES, the answer is false and nothing is loaded.
    if (calls.fstatat(AT_FDCWD, journal.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    const PathParts parts = split_path(name);
    // Playback writes into the file, hence O_RDWR. The call also overwrites st, which held the
    // journal's status until now, with that of the saved game.
    const std::optional<int> fd = detail::open_regular(calls, name, O_RDWR, st);
    if (!fd || parts.base.empty()) {
        if (fd) calls.close(*fd);
        return true;  // read as it is
    }
    if (const int dir = open_directory(calls, parts.directory); dir >= 0) {
        recover(calls, dir, parts.base, *fd, st);
        calls.close(dir);
    }
    calls.close(*fd);
    return true;
}

std::optional<std::vector<std::uint8_t>> read_image(FileCalls& calls, const std::string& name) {
    if (!recover_before_load(calls, name)) return std::nullopt;
    struct stat st {};
    const std::optional<int> fd = detail::open_regular(calls, name, O_RDONLY, st);
    if (!fd) return std::nullopt;

    std::vector<std::uint8_t> image(kImageSize, 0);
    ssize_t got = calls.read(*fd, image.data(), image.size());
    // The second try starts at the same place, as an interrupted read that returns -1 has moved
    // nothing.
    if (got < 0 && errno == EINTR) got = calls.read(*fd, image.data(), image.size());
    const bool closed = calls.close(*fd) == 0;

    // The smaller of file size and kImageSize, compared as off_t before the cast. A file of
    // kImageSize + 10 bytes needs kImageSize bytes, a shorter one its whole size.
    const auto expected =
        static_cast<std::size_t>(std::min<off_t>(st.st_size, static_cast<off_t>(kImageSize)));
    if (!closed || got < 0 || static_cast<std::size_t>(got) < expected) return std::nullopt;
    // Drops the zero filling behind the bytes really read, so a short file gives a short image.
    image.resize(static_cast<std::size_t>(got));
    return image;
}

}  // namespace ironmarch::model
