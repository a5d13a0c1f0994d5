#include "model/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/file_helpers.h"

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

// The process id in a temporary name of a backup (".NAME~PID-N"), or 0 for any other name.
pid_t temporary_owner(const std::string& name) {
    const std::size_t dash = name.rfind('-');
    const std::size_t tilde = name.rfind('~', dash);
    if (name.size() < 2 || name[0] != '.' || dash == std::string::npos ||
        tilde == std::string::npos || tilde + 1 == dash || dash + 1 == name.size())
        return 0;
    const auto digits = [&](std::size_t from, std::size_t to) {
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                           name.begin() + static_cast<std::ptrdiff_t>(to),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(tilde + 1, dash) || !digits(dash + 1, name.size()) || dash - tilde > 10) return 0;
    return static_cast<pid_t>(std::stol(name.substr(tilde + 1, dash - tilde - 1)));
}

// Temporary files of backups that a process killed while writing one left behind: removed,
// but never those of a process that still runs.
void remove_stale_temporaries(FileCalls& calls, int dir) {
    const auto names = calls.list(dir);
    if (!names) return;
    for (const std::string& name : *names) {
        const pid_t owner = temporary_owner(name);
        if (owner > 0 && !detail::process_alive(owner)) calls.unlinkat(dir, name.c_str(), 0);
    }
}

}  // namespace

bool keep_backup(FileCalls& calls, int dir, const std::string& base,
                 std::span<const std::uint8_t> bytes, mode_t mode) {
    const std::string backup = backup_name(base);
    struct stat st {};
    if (calls.fstatat(dir, backup.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
    } else if (errno != ENOENT) {
        return false;
    }

    remove_stale_temporaries(calls, dir);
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

}  // namespace ironmarch::model
