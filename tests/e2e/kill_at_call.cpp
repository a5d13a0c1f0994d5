// The editor's file calls for the test-only build that is killed in the middle of its work:
// the real calls, counted over the whole run, and SIGKILL raised just before the call whose
// number IRONMARCH_KILL_AT_CALL gives. Only this build reads the variable.
#include <csignal>
#include <cstdlib>

#include "editor_file_calls.h"

namespace ironmarch {
namespace {

// Each override first adds one to a count shared by all kinds of calls, then hands its arguments
// unchanged to the base class. The files are therefore worked on for real up to the chosen call,
// which never starts. An override that skipped count() would shift the number of every later call.
// editor_file_calls() hands out the one instance, so the numbering runs on across all its users.
class KillAtCall : public model::FileCalls {
  public:
    explicit KillAtCall(long target) : target_(target) {}

    int open(const char* path, int flags) override {
        count();
        return FileCalls::open(path, flags);
    }
    int openat(int dir, const char* path, int flags, mode_t mode) override {
        count();
        return FileCalls::openat(dir, path, flags, mode);
    }
    int fstat(int fd, struct stat* st) override {
        count();
        return FileCalls::fstat(fd, st);
    }
    int fstatat(int dir, const char* path, struct stat* st, int flags) override {
        count();
        return FileCalls::fstatat(dir, path, st, flags);
    }
    ssize_t read(int fd, void* buf, std::size_t n) override {
        count();
        return FileCalls::read(fd, buf, n);
    }
    ssize_t pread(int fd, void* buf, std::size_t n, off_t at) override {
        count();
        return FileCalls::pread(fd, buf, n, at);
    }
    ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at) override {
        count();
        return FileCalls::pwrite(fd, buf, n, at);
    }
    int fchmod(int fd, mode_t mode) override {
        count();
        return FileCalls::fchmod(fd, mode);
    }
    int fsync(int fd) override {
        count();
        return FileCalls::fsync(fd);
    }
    int renameat(int from_dir, const char* from, int to_dir, const char* to) override {
        count();
        return FileCalls::renameat(from_dir, from, to_dir, to);
    }
    int unlinkat(int dir, const char* path, int flags) override {
        count();
        return FileCalls::unlinkat(dir, path, flags);
    }
    int close(int fd) override {
        count();
        return FileCalls::close(fd);
    }
    // A whole listing takes one number, however many names it returns.
    std::optional<std::vector<std::string>> list(int dir) override {
        count();
        return FileCalls::list(dir);
    }
    int lock(int fd) override {
        count();
        return FileCalls::lock(fd);
    }
    int link_unnamed(int fd, int dir, const char* path) override {
        count();
        return FileCalls::link_unnamed(fd, dir, path);
    }
    std::optional<std::string> real_path(const char* path) override {
        count();
        return FileCalls::real_path(path);
    }

  private:
    // With target_ 3, calls 1 and 2 go through and the third raises the signal before it is
    // forwarded. SIGKILL cannot be caught, so no destructor or exit handler tidies up.
    void count() {
        if (++calls_ == target_) std::raise(SIGKILL);
    }
    // Counted from 1. calls_ is raised before the comparison, so 0 or a negative target never
    // matches.
    long target_;
    long calls_ = 0;
};

}  // namespace

model::FileCalls& editor_file_calls() {
    const char* target = std::getenv("IRONMARCH_KILL_AT_CALL");
    // Built on the first call only. An unset variable, or text without a leading number, gives 0
    // and so no kill.
    static KillAtCall calls(target != nullptr ? std::atol(target) : 0);
    return calls;
}

}  // namespace ironmarch
