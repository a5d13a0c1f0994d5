// A mount table for tests of the drives: two real drives (one with a blank in its name,
// written as the table escapes it), one that cannot be entered, and pseudo file systems.
#pragma once

#include <string>

#include "support/temp_tree.h"

namespace ironmarch::testing {

// Makes the drives' directories in tree and returns the path of the table.
inline std::string mount_table(const TempTree& tree) {
    tree.dir("usb stick");
    tree.dir("disk");
    return tree.file("mounts",
                     "/dev/sda1 / ext4 rw 0 0\n"
                     "proc /proc proc rw 0 0\n"
                     "sysfs /sys sysfs rw 0 0\n"
                     "devpts /dev/pts devpts rw 0 0\n"
                     "tmpfs /run/user tmpfs rw 0 0\n"
                     "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                     "/dev/sdb1 " +
                         tree.path("usb\\040stick") + " vfat rw 0 0\n" + "/dev/sdc1 " +
                         tree.path("disk") + " ext4 rw 0 0\n" + "/dev/sdd1 " + tree.path("absent") +
                         " ext4 rw 0 0\n");
}

}  // namespace ironmarch::testing
