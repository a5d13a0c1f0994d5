// The small file layer: reading a saved game's image and writing a patch into it.
//
// All file access goes through FileCalls, so that tests can make any single call
// fail. Files are opened without blocking and checked to be regular files, so a
// FIFO, device or directory named like a saved game fails cleanly.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/save.h"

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

// A journal beside the file means a save that did not finish: its old bytes go back before
// the file is read, where the file can be written. False when it cannot be told whether
// there is one. Every reading of a saved game comes after it.
bool recover_before_load(FileCalls& calls, const std::string& name);

// The first kImageSize bytes of the regular file name (fewer when the file is
// shorter), read with a single read request; the file is closed before this
// returns. Nothing on any failure: the file cannot be opened, is not a regular
// file, the read fails or returns fewer bytes than the file holds, or the close
// fails. A read interrupted before it transferred anything is tried once more.
std::optional<std::vector<std::uint8_t>> read_image(FileCalls& calls, const std::string& name);

// Asked with the stamp of the file just opened for saving: whether its present
// bytes are to be kept as a backup before anything is written.
using BackupDue = std::function<bool(const FileStamp&)>;

struct WriteResult {
    bool ok = false;
    // The file's stamp after this call wrote into it (a rolled-back write included);
    // none when nothing was written or the stamp could not be taken.
    std::optional<FileStamp> written;
    // The save failed and so did putting the old bytes back: the file may hold the patch
    // in part or whole. Where its journal could be kept, the next save or load into the
    // file puts the old bytes back first.
    bool may_hold_patch = false;
    // With may_hold_patch and no written stamp: the device and inode of the file, whose
    // content is this run's own from now on whatever its stamp.
    std::optional<FileStamp> unknown;
};

// Writes patch into the regular file name in place: never renamed, truncated,
// re-created or lengthened; when any byte of the patch lies at or beyond the file's
// end nothing is written at all. opened, when given, is called as soon as the file is
// open for writing, before anything is written.
//
// A journal of an unfinished earlier save (journal.h) is played back first. When
// backup_due says so (asked with the stamp of the file as it was opened), the file's bytes
// are kept in NAME~ beside it (see backup.h); without a backup nothing is written. The
// span from the patch's first to its last byte is read and patched in memory; its old and
// new bytes go into the journal NAME~journal, which is synced with the directory before
// the span is written back in one pwrite (an interrupted call is repeated, a short one is
// a failure) and synced; then the journal is removed. When any step fails, the span's old
// bytes are written back and synced before the failure is reported, so a failed save
// leaves the file as it was; when even that fails, the journal stays for the next save or
// load. Where the directory refuses the journal (no write permission), the span is
// written in place without one.
WriteResult write_patch(FileCalls& calls, const std::string& name, std::span<const PatchByte> patch,
                        const BackupDue& backup_due, const std::function<void()>& opened = {});

}  // namespace ironmarch::model
