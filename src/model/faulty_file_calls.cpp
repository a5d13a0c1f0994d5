/*
 * Passes file calls on to the real FileCalls while making one chosen call fail or transfer too
 * little. Each override first runs next, which logs the call and tells whether it is the target.
 * Arming sets a single target, so a later fail_call or shorten_call replaces the earlier one.
 */
#include "model/faulty_file_calls.h"

#include <cerrno>

namespace ironmarch::model {

std::string_view file_call_name(FileCall call) {
    switch (call) {
        case FileCall::Open:
            return "open";
        case FileCall::Fstat:
            return "fstat";
        case FileCall::Read:
            return "read";
        case FileCall::Pwrite:
            return "pwrite";
        case FileCall::Fsync:
            return "fsync";
        case FileCall::Close:
            return "close";
    }
    return "?";
}

// n counts along the whole log, not from the arming: with three calls logged, 5 means the second
// call from now.
void FaultyFileCalls::fail_call(int n, int err) {
    target_ = n;
    fault_ = n > 0 ? Fault::Error : Fault::None;
    err_ = err;
}

void FaultyFileCalls::shorten_call(int n) {
    target_ = n;
    fault_ = n > 0 ? Fault::Short : Fault::None;
}

FaultyFileCalls::Fault FaultyFileCalls::next(FileCall call) {
    log_.push_back(call);
    // The call is logged before the comparison, so the first has number 1 and a target of 0 never
    // matches.
    if (static_cast<int>(log_.size()) != target_) return Fault::None;
    hit_ = true;
    return fault_;
}

int FaultyFileCalls::open(const char* path, int flags) {
    if (next(FileCall::Open) == Fault::Error) {
        errno = err_;
        return -1;
    }
    const int fd = FileCalls::open(path, flags);
    if (fd >= 0) open_fds_.insert(fd);
    return fd;
}

int FaultyFileCalls::fstat(int fd, struct stat* st) {
    if (next(FileCall::Fstat) == Fault::Error) {
        errno = err_;
        return -1;
    }
    return FileCalls::fstat(fd, st);
}

ssize_t FaultyFileCalls::read(int fd, void* buf, std::size_t n) {
    switch (next(FileCall::Read)) {
        case Fault::Error:
            errno = err_;
            return -1;
        case Fault::Short: {
            // Read what there is, then report one byte less.
            const ssize_t got = FileCalls::read(fd, buf, n);
            // buf and the file position have still advanced by the full count; a single byte read
            // is reported as 0, like the end of the file.
            return got > 0 ? got - 1 : got;
        }
        case Fault::None:
            break;
    }
    return FileCalls::read(fd, buf, n);
}

ssize_t FaultyFileCalls::pwrite(int fd, const void* buf, std::size_t n, off_t at) {
    switch (next(FileCall::Pwrite)) {
        case Fault::Error:
            errno = err_;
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
    if (next(FileCall::Fsync) == Fault::Error) {
        errno = err_;
        return -1;
    }
    return FileCalls::fsync(fd);
}

int FaultyFileCalls::close(int fd) {
    const Fault fault = next(FileCall::Close);
    // The real close runs even when an error is to be reported, so the descriptor does not leak;
    // errno is set afterwards, where the real call cannot overwrite it.
    const int result = FileCalls::close(fd);
    if (result == 0) open_fds_.erase(fd);
    if (fault == Fault::Error) {
        errno = err_;
        return -1;
    }
    return result;
}

}  // namespace ironmarch::model
