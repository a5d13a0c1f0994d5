// File calls for tests: the real ones, with one chosen call made to fail.
//
// Calls are counted from 1 over all kinds. The chosen call can fail with an errno
// (EIO, ENOSPC, EINTR ...) or, for read, pread and pwrite, transfer fewer bytes than
// asked. A failing close still releases the descriptor, as Linux does. Every call
// is logged, and the descriptors opened through this object are tracked, so a
// test can check that each failure closed what it opened.
#pragma once

#include <functional>
#include <set>
#include <string_view>
#include <vector>

#include "model/file_calls.h"

namespace ironmarch::model {

enum class FileCall {
    Open,
    Openat,
    Fstat,
    Fstatat,
    Read,
    Pread,
    Pwrite,
    Fchmod,
    Fsync,
    Renameat,
    Unlinkat,
    Close,
    List,
    Lock,
    LinkUnnamed,
    RealPath
};

std::string_view file_call_name(FileCall call);

class FaultyFileCalls : public FileCalls {
  public:
    // Call number n fails with errno err; 0 disables the fault.
    void fail_call(int n, int err);
    // Call number n, a read, pread or pwrite, transfers fewer bytes than asked.
    void shorten_call(int n);
    // Call number n fails with errno err as well: a second fault beside the chosen one.
    void also_fail_call(int n, int err);

    int open(const char* path, int flags) override;
    int openat(int dir, const char* path, int flags, mode_t mode) override;
    int fstat(int fd, struct stat* st) override;
    int fstatat(int dir, const char* path, struct stat* st, int flags) override;
    ssize_t read(int fd, void* buf, std::size_t n) override;
    ssize_t pread(int fd, void* buf, std::size_t n, off_t at) override;
    ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at) override;
    int fchmod(int fd, mode_t mode) override;
    int fsync(int fd) override;
    int renameat(int from_dir, const char* from, int to_dir, const char* to) override;
    int unlinkat(int dir, const char* path, int flags) override;
    int close(int fd) override;
    std::optional<std::vector<std::string>> list(int dir) override;
    int lock(int fd) override;
    int link_unnamed(int fd, int dir, const char* path) override;
    std::optional<std::string> real_path(const char* path) override;
    // Runs action just before call number n is made (the call is still made, and counted
    // before action's own calls through this object): a second program at work in the middle.
    void before_call(int n, std::function<void()> action);

    const std::vector<FileCall>& log() const { return log_; }
    // Whether the chosen call was reached.
    bool fault_hit() const { return hit_; }
    // Descriptors opened through this object and not closed yet.
    std::size_t open_descriptors() const { return open_fds_.size(); }

  private:
    enum class Fault { None, Error, Short };
    // Logs the call and tells whether it is the chosen one.
    Fault next(FileCall call);
    // The calls that only report success or failure.
    template <typename Call>
    int plain(FileCall call, Call&& real);
    // The reads, which can also come up short.
    template <typename Call>
    ssize_t reading(FileCall call, Call&& real);

    std::function<void()> before_;
    int before_target_ = 0;
    std::vector<FileCall> log_;
    std::set<int> open_fds_;
    int target_ = 0;
    Fault fault_ = Fault::None;
    int err_ = 0;
    bool hit_ = false;
    int second_target_ = 0;
    int second_err_ = 0;
    int current_err_ = 0;  // the errno of the fault being injected
};

}  // namespace ironmarch::model
