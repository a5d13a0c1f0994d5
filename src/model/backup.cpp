#include "model/backup.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "model/file_helpers.h"

namespace ironmarch::model {
namespace {

constexpr mode_t kPermissionBits = 0777;
constexpr int kWriteFlags = O_WRONLY | O_DSYNC | O_CLOEXEC | O_NOCTTY;

// The one temporary name of a saved game's backup, hidden from listings by its leading dot.
std::string temporary_name(const std::string& base) {
    return "." + base + "~new";
}

// Runs make, a creation or link of the temporary name; once more after removing a leftover
// that holds the name.
template <typename Make>
int claim_temporary(FileCalls& calls, int dir, const std::string& temporary, Make&& make) {
    int result = make();
    if (result < 0 && errno == EEXIST && calls.unlinkat(dir, temporary.c_str(), 0) == 0)
        result = make();
    return result;
}

// The backup's bytes and permission bits into fd, open for writing through to the disk.
bool fill(FileCalls& calls, int fd, std::span<const std::uint8_t> bytes, mode_t mode) {
    // The creation mode passed the umask; the backup gets the saved game's own bits.
    return calls.fchmod(fd, mode & kPermissionBits) == 0 &&
           (bytes.empty() || detail::write_all(calls, fd, bytes, 0));
}

// The backup through a named temporary file, where the filesystem has no unnamed ones.
bool keep_through_name(FileCalls& calls, int dir, const std::string& backup,
                       const std::string& temporary, std::span<const std::uint8_t> bytes,
                       mode_t mode) {
    const int fd = claim_temporary(calls, dir, temporary, [&] {
        return calls.openat(dir, temporary.c_str(), kWriteFlags | O_CREAT | O_EXCL | O_NOFOLLOW,
                            mode & kPermissionBits);
    });
    if (fd < 0) return false;
    bool ok = fill(calls, fd, bytes, mode);
    ok = calls.close(fd) == 0 && ok;
    ok = ok && calls.renameat(dir, temporary.c_str(), dir, backup.c_str()) == 0;
    if (!ok) calls.unlinkat(dir, temporary.c_str(), 0);
    return ok;
}

// Whether errno, after an O_TMPFILE open, says the filesystem has no unnamed files.
bool no_unnamed_files(int err) {
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

}  // namespace

bool keep_backup(FileCalls& calls, int dir, const std::string& base,
                 std::span<const std::uint8_t> bytes, mode_t mode) {
    const std::string backup = backup_name(base);
    const std::string temporary = temporary_name(base);
    struct stat st {};
    bool older = false;
    if (calls.fstatat(dir, backup.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
        older = true;
    } else if (errno != ENOENT) {
        return false;
    }
    const int fd = calls.openat(dir, ".", kWriteFlags | O_TMPFILE, mode & kPermissionBits);
    if (fd < 0) {
        return no_unnamed_files(errno) &&
               keep_through_name(calls, dir, backup, temporary, bytes, mode);
    }
    bool ok = fill(calls, fd, bytes, mode);
    // Without an older backup, the file takes the backup's name at once; with one, or one
    // made since, the temporary name first and then the backup's in one rename.
    bool named = false;
    if (ok && !older) {
        named = calls.link_unnamed(fd, dir, backup.c_str()) == 0;
        older = !named && errno == EEXIST;
        ok = named || older;
    }
    if (ok && !named) {
        ok = claim_temporary(calls, dir, temporary,
                             [&] { return calls.link_unnamed(fd, dir, temporary.c_str()); }) == 0;
        if (ok && calls.renameat(dir, temporary.c_str(), dir, backup.c_str()) != 0) {
            calls.unlinkat(dir, temporary.c_str(), 0);
            ok = false;
        }
    }
    return calls.close(fd) == 0 && ok;
}

std::string backup_name(const std::string& name) {
    return name + "~";
}

}  // namespace ironmarch::model
