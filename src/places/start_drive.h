// The drive of the start directory found from the file system itself, where it can say for
// sure what the mount table would say, so that the table need not be read at start-up.
#pragma once

#include <optional>
#include <string>

namespace ironmarch::places {

// cwd: the process's current directory as getcwd gives it. Its drive is the nearest directory
// above it (or itself) that is the root of a mount: the same mount point the table's longest
// match gives, bind mounts included, as a mount's root is told by the mount itself and not by
// a change of device (which btrfs subvolumes make without a mount). nullopt wherever only the
// table can tell: the system cannot say which directories are mount roots, the path no longer
// names the current directory, the mount lies in the kernel's or runtime's trees, or its kind
// of file system might be one that is no drive (tmpfs's number is devtmpfs's too, FUSE's is
// gvfs's too).
std::optional<std::string> start_drive(const std::string& cwd);

}  // namespace ironmarch::places
