#include "model/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "model/file_retry.h"

namespace ironmarch::model {
namespace {

constexpr mode_t kPermissionBits = 0777;

// Another process, or a crashed earlier run, may hold a temporary name: try a few.
constexpr int kMaxTemporaryNames = 8;

// A name of this process alone, hidden from listings by its leading dot.
std::string temporary_name(const std::string& base) {
    static unsigned counter = 0;
    return "." + base + "~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Creates the temporary file; -1 when no name could be had.
int create_temporary(FileCalls& calls, int dir, const std::string& base, mode_t mode,
                     std::string& temporary) {
    for (int attempt = 0; attempt < kMaxTemporaryNames; ++attempt) {
        temporary = temporary_name(base);
        const int fd = calls.openat(dir, temporary.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                                    mode & kPermissionBits);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

PathParts split_path(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) return {".", name};
    return {slash == 0 ? std::string("/") : name.substr(0, slash), name.substr(slash + 1)};
}

int open_directory(FileCalls& calls, const std::string& directory) {
    return calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
}

bool keep_backup(FileCalls& calls, int dir, const std::string& base,
                 std::span<const std::uint8_t> bytes, mode_t mode) {
    const std::string backup = backup_name(base);
    struct stat st {};
    if (calls.fstatat(dir, backup.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
    } else if (errno != ENOENT) {
        return false;
    }

    std::string temporary;
    const int fd = create_temporary(calls, dir, base, mode, temporary);
    if (fd < 0) return false;
    // The creation mode passed the umask; the backup gets the saved game's own bits.
    bool ok = calls.fchmod(fd, mode & kPermissionBits) == 0 &&
              (bytes.empty() || detail::write_all(calls, fd, bytes, 0)) && detail::sync(calls, fd);
    ok = calls.close(fd) == 0 && ok;
    ok = ok && calls.renameat(dir, temporary.c_str(), dir, backup.c_str()) == 0;
    if (!ok) {
        calls.unlinkat(dir, temporary.c_str(), 0);
        return false;
    }
    return true;
}

std::string backup_name(const std::string& name) {
    return name + "~";
}

bool write_backup(FileCalls& calls, const std::string& name, std::span<const std::uint8_t> bytes,
                  mode_t mode) {
    const PathParts parts = split_path(name);
    if (parts.base.empty()) return false;
    const int dir = open_directory(calls, parts.directory);
    if (dir < 0) return false;
    // The rename lasts only once the directory is on the disk.
    const bool kept = keep_backup(calls, dir, parts.base, bytes, mode) && detail::sync(calls, dir);
    const bool closed = calls.close(dir) == 0;
    return kept && closed;
}

}  // namespace ironmarch::model
