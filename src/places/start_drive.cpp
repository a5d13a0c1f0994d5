#include "places/start_drive.h"

#ifndef __linux__

namespace ironmarch::places {

// Only Linux tells a mount's root from the file system: elsewhere (the browser's) the table
// decides.
std::optional<std::string> start_drive(const std::string&) {
    return std::nullopt;
}

}  // namespace ironmarch::places

#else

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace ironmarch::places {

namespace {

// Kinds of file system whose number belongs to no kind the drives leave out: disks, optical
// discs, network shares and container layers. Any other kind is left to the table.
constexpr std::array<unsigned long, 13> kDiskKinds = {
    EXT4_SUPER_MAGIC,  XFS_SUPER_MAGIC,   BTRFS_SUPER_MAGIC,     F2FS_SUPER_MAGIC,
    ISOFS_SUPER_MAGIC, MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC,     NFS_SUPER_MAGIC,
    CIFS_SUPER_MAGIC,  SMB2_SUPER_MAGIC,  OVERLAYFS_SUPER_MAGIC, SQUASHFS_MAGIC,
    V9FS_MAGIC};

bool in_system_tree(std::string_view path) {
    for (std::string_view tree : {"/proc", "/sys", "/dev", "/run"})
        if (path.substr(0, tree.size()) == tree &&
            (path.size() == tree.size() || path[tree.size()] == '/'))
            return true;
    return false;
}

// The path's own entry, symbolic links not followed and automounts not triggered; false when
// the system cannot tell whether it is a mount's root.
bool look_at(const char* path, struct statx& st) {
    return ::statx(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO | STATX_MNT_ID,
                   &st) == 0 &&
           (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
           (st.stx_mask & STATX_MNT_ID) != 0;
}

}  // namespace

std::optional<std::string> start_drive(const std::string& cwd) {
    if (cwd.empty() || cwd[0] != '/') return std::nullopt;
    struct statx here {};
    struct statx at {};
    // A path that leads elsewhere (the directory was moved, or a mount now covers the way to
    // it) is no guide to which mounts hold the current directory.
    if (!look_at(".", here) || !look_at(cwd.c_str(), at) ||
        at.stx_dev_major != here.stx_dev_major || at.stx_dev_minor != here.stx_dev_minor ||
        at.stx_ino != here.stx_ino)
        return std::nullopt;
    // The root's own mount, the most common start, is told without walking up the path.
    struct statx root {};
    if (!look_at("/", root)) return std::nullopt;
    if (root.stx_mnt_id == at.stx_mnt_id) return "/";
    std::string path = cwd;
    while (path != "/" && (at.stx_attributes & STATX_ATTR_MOUNT_ROOT) == 0) {
        path.erase(std::max<std::size_t>(path.rfind('/'), 1));
        if (!look_at(path.c_str(), at)) return std::nullopt;
    }
    // Reaching "/" answers "/" whether or not it is a mount's root (in a chroot it need not
    // be): the table names no mount point outside the root, and "/" is always a drive.
    if (path == "/") return path;
    struct statfs fs {};
    if (in_system_tree(path) || ::statfs(path.c_str(), &fs) != 0) return std::nullopt;
    const auto kind = static_cast<unsigned long>(fs.f_type);
    if (std::find(kDiskKinds.begin(), kDiskKinds.end(), kind) == kDiskKinds.end())
        return std::nullopt;
    return path;
}

}  // namespace ironmarch::places

#endif
