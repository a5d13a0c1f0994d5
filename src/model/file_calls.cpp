/*
 * Hands file operations to the operating system. Beyond plain forwarding it locks whole files,
 * names unnamed ones and turns C results into C++ values. FileCalls keeps no data, so one shared
 * object can serve its callers.
 */
#include "model/file_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace ironmarch::model {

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

int FileCalls::lock(int fd) {
    // Zero start and length, counted from the file's beginning, cover it to its end however far it
    // grows; this kind of lock also needs l_pid to be 0.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

int FileCalls::link_unnamed(int fd, int dir, const char* path) {
    // The descriptor's name under /proc links it without any privilege; AT_EMPTY_PATH needs
    // one, and is the way only where /proc is missing.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    // For fd 7 the name is /proc/self/fd/7, itself a symbolic link, so linkat must follow it to
    // reach the file.
    const int linked = ::linkat(AT_FDCWD, proc.c_str(), dir, path, AT_SYMLINK_FOLLOW);
    if (linked == 0 || errno != ENOENT) return linked;
    return ::linkat(fd, "", dir, path, AT_EMPTY_PATH);
}

std::optional<std::string> FileCalls::real_path(const char* path) {
    // Given no buffer, realpath allocates the result with malloc, hence std::free.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path, nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

std::optional<std::vector<std::string>> FileCalls::list(int dir) {
    // closedir closes the stream's descriptor, so a duplicate keeps dir open for the caller. Both
    // share one read position, which is why the stream is rewound: a second listing would
    // otherwise start where the first ended.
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
        // name views storage that the next readdir may overwrite, so the entry is copied.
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
    // Filled by position: the order must match the fields of FileStamp, and swapping the two times
    // would still compile.
    return {st.st_dev,          st.st_ino,
            st.st_size,         static_cast<std::int64_t>(st.st_mtim.tv_sec),
            st.st_mtim.tv_nsec, static_cast<std::int64_t>(st.st_ctim.tv_sec),
            st.st_ctim.tv_nsec};
}

PathParts split_path(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {".", name};
    // "saves/game" gives "saves" and "game"; "/game" keeps "/", since nothing stands before its
    // slash. A trailing slash gives an empty base.
    return {slash == 0 ? std::string("/") : name.substr(0, slash), name.substr(slash + 1)};
}

int open_parent_directory(FileCalls& calls, const PathParts& parts) {
    return calls.open(parts.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
}

}  // namespace ironmarch::model
