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
    virtual int fstat(int fd, struct stat* st);
    virtual ssize_t read(int fd, void* buf, std::size_t n);
    virtual ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at);
    virtual int fsync(int fd);
    virtual int close(int fd);
};

// The real calls.
FileCalls& posix_file_calls();

// The first kImageSize bytes of the regular file name (fewer when the file is
// shorter), read with a single read request; the file is closed before this
// returns. Nothing on any failure: the file cannot be opened, is not a regular
// file, the read fails or returns fewer bytes than the file holds, or the close
// fails. A read interrupted before it transferred anything is tried once more.
std::optional<std::vector<std::uint8_t>> read_image(FileCalls& calls, const std::string& name);

// Writes patch into the regular file name in place: never renamed, truncated or
// lengthened. When any byte of the patch lies at or beyond the file's end nothing
// is written at all. Contiguous bytes go out in one pwrite each (an interrupted
// pwrite is repeated, a short one is a failure), then the file is synced and
// closed, both checked. False on any failure; bytes written before it stay.
bool write_patch(FileCalls& calls, const std::string& name, std::span<const PatchByte> patch);

}  // namespace ironmarch::model
