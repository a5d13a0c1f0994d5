/*
 * Remembers each descriptor's absolute path from open to close, marks it once a pwrite stores
 * bytes, and hands a marked file's path to the written_ callback at close, where a refusal becomes
 * a failed close.
 */
#include "web/web_file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace ironmarch::web {

int WebFileCalls::open(const char* path, int flags) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd)) absolute = std::string(cwd) + "/" + absolute;
    }
    // Must come before the real open, which then sees the refreshed file.
    if (opening_ && !(flags & O_DIRECTORY)) opening_(absolute);
    const int fd = FileCalls::open(path, flags);
    if (fd < 0) return fd;
    opened_[fd] = {absolute, false};
    return fd;
}

ssize_t WebFileCalls::pwrite(int fd, const void* buf, std::size_t n, off_t at) {
    const ssize_t wrote = FileCalls::pwrite(fd, buf, n, at);
    if (wrote > 0) {
        auto found = opened_.find(fd);
        if (found != opened_.end()) found->second.written = true;
    }
    return wrote;
}

int WebFileCalls::close(int fd) {
    Opened file;
    auto found = opened_.find(fd);
    if (found != opened_.end()) {
        file = found->second;
        // Forgotten before the number can be reused by a later open.
        opened_.erase(found);
    }
    if (FileCalls::close(fd) != 0) return -1;
    if (file.written && written_ && !written_(file.path)) {
        errno = EIO;
        return -1;
    }
    return 0;
}

}  // namespace ironmarch::web
