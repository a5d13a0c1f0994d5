// The bottom of the file layer: the operating system calls every file access goes through,
// the stamp that tells one version of a file from another, and the path helpers beside them.
//
// All file access goes through FileCalls, so that tests can make any single call fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ironmarch::model {

// The operating system calls the file layer uses; each forwards to the POSIX call
// of the same name and reports failure the same way (-1 and errno).
class FileCalls {
  public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags);
    virtual int openat(int dir, const char* path, int flags, mode_t mode);
    virtual int fstat(int fd, struct stat* st);
    virtual int fstatat(int dir, const char* path, struct stat* st, int flags);
    virtual ssize_t read(int fd, void* buf, std::size_t n);
    virtual ssize_t pread(int fd, void* buf, std::size_t n, off_t at);
    virtual ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fsync(int fd);
    virtual int renameat(int from_dir, const char* from, int to_dir, const char* to);
    virtual int unlinkat(int dir, const char* path, int flags);
    virtual int close(int fd);
    // A write lock on the whole file fd, held by its open file description (F_OFD_SETLK): it
    // goes with the last close of the description, or the process's end, and two opens of one
    // file in one process exclude each other too. Fails at once with EAGAIN when another
    // description holds a lock on the file.
    virtual int lock(int fd);
    // Gives the unnamed file fd (opened with O_TMPFILE) the name path in the directory dir;
    // fails with EEXIST when the name is taken.
    virtual int link_unnamed(int fd, int dir, const char* path);
    // The absolute name of path with every symbolic link resolved; none on failure.
    virtual std::optional<std::string> real_path(const char* path);
    // The names in the open directory dir (without "." and ".."), read through a duplicate of
    // the descriptor; none on failure.
    virtual std::optional<std::vector<std::string>> list(int dir);
};

// The real calls.
FileCalls& posix_file_calls();

// What tells one version of a file from another without reading it: a file that
// another program rewrote, replaced or resized has a new stamp. The change time is part of
// it because a program can set the modification time back, never the change time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t mtime_seconds = 0;
    long mtime_nanoseconds = 0;
    std::int64_t ctime_seconds = 0;
    long ctime_nanoseconds = 0;

    static FileStamp of(const struct stat& st);
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A name split at its last slash: the directory ("." for a bare name) and the base.
struct PathParts {
    std::string directory;
    std::string base;
};
PathParts split_path(const std::string& name);

// Opens the directory a name lies in (parts.directory) through calls, for the calls that work
// beside the file there (its journal, its backup); -1 on failure, with errno set.
int open_parent_directory(FileCalls& calls, const PathParts& parts);

}  // namespace ironmarch::model
