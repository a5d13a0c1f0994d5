/*
 * Stands between the code under test and the real file calls, so that a test can break one step of
 * a file operation by its number. Each override first goes through next(), which logs the call,
 * runs a pending action and picks the fault; the override then sets errno, shortens the transfer
 * or passes on to FileCalls. Numbers run from the object's first call and are not reset, so faults
 * are set before the call they aim at.
 */
#include "support/faulty_file_calls.h"

#include <cerrno>
#include <utility>

namespace ironmarch::model {

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// FileCall grows; "?" is left for a value outside the enumeration.
std::string_view file_call_name(FileCall call) {
    switch (call) {
        case FileCall::Open:
            return "open";
        case FileCall::Openat:
            return "openat";
        case FileCall::Fstat:
            return "fstat";
        case FileCall::Fstatat:
            return "fstatat";
        case FileCall::Read:
            return "read";
        case FileCall::Pread:
            return "pread";
        case FileCall::Pwrite:
            return "pwrite";
        case FileCall::Fchmod:
            return "fchmod";
        case FileCall::Fsync:
            return "fsync";
        case FileCall::Renameat:
            return "renameat";
        case FileCall::Unlinkat:
            return "unlinkat";
        case FileCall::Close:
            return "close";
        case FileCall::List:
            return "list";
        case FileCall::Lock:
            return "lock";
        case FileCall::LinkUnnamed:
            return "link_unnamed";
        case FileCall::RealPath:
            return "real_path";
    }
    return "?";
}

void FaultyFileCalls::fail_call(int n, int err) {
    target_ = n;
    fault_ = n > 0 ? Fault::Error : Fault::None;
    err_ = err;
}

// Shares its target with fail_call, so the later of the two replaces the earlier. On a call that
// cannot come up short, the real call runs as usual, yet fault_hit() still turns true.
void FaultyFileCalls::shorten_call(int n) {
    target_ = n;
    fault_ = n > 0 ? Fault::Short : Fault::None;
}

void FaultyFileCalls::also_fail_call(int n, int err) {
    second_target_ = n;
    second_err_ = err;
}

void FaultyFileCalls::before_call(int n, std::function<void()> action) {
    before_target_ = n;
    before_ = std::move(action);
}

// The number is the length of the log after this call is added, so the first call is 1 and a
// target of 0 matches none.
FaultyFileCalls::Fault FaultyFileCalls::next(FileCall call) {
    log_.push_back(call);
    const int n = static_cast<int>(log_.size());
    // The action is moved out before it runs, so it runs once and may itself set a new one through
    // before_call without destroying the function being executed.
    if (n == before_target_ && before_) {
        // The action's own calls come after this one in the log.
        const auto action = std::exchange(before_, nullptr);
        action();
    }
    // Checked after the action, whose own calls may have changed current_err_. If both faults name
    // the same number this one wins, and fault_hit() stays false.
    if (n == second_target_) {
        current_err_ = second_err_;
        return Fault::Error;
    }
    if (n != target_) return Fault::None;
    hit_ = true;
    current_err_ = err_;
    return fault_;
}

template <typename Call>
int FaultyFileCalls::plain(FileCall call, Call&& real) {
    // An injected error skips the real call, so nothing changes on disk. errno is set only after
    // next() returns, because an action run there may overwrite it.
    if (next(call) == Fault::Error) {
        errno = current_err_;
        return -1;
    }
    return real();
}

int FaultyFileCalls::open(const char* path, int flags) {
    // The qualified FileCalls::open goes past virtual dispatch; a plain open here would call this
    // override again without end.
    const int fd = plain(FileCall::Open, [&] { return FileCalls::open(path, flags); });
    if (fd >= 0) open_fds_.insert(fd);
    return fd;
}

int FaultyFileCalls::openat(int dir, const char* path, int flags, mode_t mode) {
    const int fd =
        plain(FileCall::Openat, [&] { return FileCalls::openat(dir, path, flags, mode); });
    if (fd >= 0) open_fds_.insert(fd);
    return fd;
}

int FaultyFileCalls::fstat(int fd, struct stat* st) {
    return plain(FileCall::Fstat, [&] { return FileCalls::fstat(fd, st); });
}

int FaultyFileCalls::fstatat(int dir, const char* path, struct stat* st, int flags) {
    return plain(FileCall::Fstatat, [&] { return FileCalls::fstatat(dir, path, st, flags); });
}

int FaultyFileCalls::fchmod(int fd, mode_t mode) {
    return plain(FileCall::Fchmod, [&] { return FileCalls::fchmod(fd, mode); });
}

int FaultyFileCalls::renameat(int from_dir, const char* from, int to_dir, const char* to) {
    return plain(FileCall::Renameat,
                 [&] { return FileCalls::renameat(from_dir, from, to_dir, to); });
}

int FaultyFileCalls::unlinkat(int dir, const char* path, int flags) {
    return plain(FileCall::Unlinkat, [&] { return FileCalls::unlinkat(dir, path, flags); });
}

template <typename Call>
ssize_t FaultyFileCalls::reading(FileCall call, Call&& real) {
    switch (next(call)) {
        case Fault::Error:
            errno = current_err_;
            return -1;
        case Fault::Short: {
            // Read what there is, then report one byte less.
            const ssize_t got = real();
            // A read of 100 bytes is reported as 99, and one of a single byte as 0, which looks
            // like the end of the file. 0 and -1 pass unchanged.
            return got > 0 ? got - 1 : got;
        }
        case Fault::None:
            break;
    }
    return real();
}

ssize_t FaultyFileCalls::read(int fd, void* buf, std::size_t n) {
    return reading(FileCall::Read, [&] { return FileCalls::read(fd, buf, n); });
}

ssize_t FaultyFileCalls::pread(int fd, void* buf, std::size_t n, off_t at) {
    return reading(FileCall::Pread, [&] { return FileCalls::pread(fd, buf, n, at); });
}

ssize_t FaultyFileCalls::pwrite(int fd, const void* buf, std::size_t n, off_t at) {
    switch (next(FileCall::Pwrite)) {
        case Fault::Error:
            errno = current_err_;
            return -1;
        case Fault::Short:
            // The first half goes out, as on a disk that filled up.
            return FileCalls::pwrite(fd, buf, n / 2, at);
        case Fault::None:
            break;
    }
    return FileCalls::pwrite(fd, buf, n, at);
}

int FaultyFileCalls::fsync(int fd) {
    return plain(FileCall::Fsync, [&] { return FileCalls::fsync(fd); });
}

int FaultyFileCalls::close(int fd) {
    const Fault fault = next(FileCall::Close);
    // Does not use plain(), which would skip the real close on an injected error and leak the
    // descriptor. errno is set afterwards, so that the real close cannot overwrite it.
    const int result = FileCalls::close(fd);
    if (result == 0) open_fds_.erase(fd);
    if (fault == Fault::Error) {
        errno = current_err_;
        return -1;
    }
    return result;
}

}  // namespace ironmarch::model

namespace ironmarch::model {

std::optional<std::vector<std::string>> FaultyFileCalls::list(int dir) {
    // Returns an optional rather than an int, so the error branch of plain() is repeated here with
    // nullopt in place of -1.
    if (next(FileCall::List) == Fault::Error) {
        errno = current_err_;
        return std::nullopt;
    }
    return FileCalls::list(dir);
}

}  // namespace ironmarch::model

namespace ironmarch::model {

int FaultyFileCalls::lock(int fd) {
    return plain(FileCall::Lock, [&] { return FileCalls::lock(fd); });
}

int FaultyFileCalls::link_unnamed(int fd, int dir, const char* path) {
    return plain(FileCall::LinkUnnamed, [&] { return FileCalls::link_unnamed(fd, dir, path); });
}

std::optional<std::string> FaultyFileCalls::real_path(const char* path) {
    if (next(FileCall::RealPath) == Fault::Error) {
        errno = current_err_;
        return std::nullopt;
    }
    return FileCalls::real_path(path);
}

}  // namespace ironmarch::model
