// Start-up names the drive of the current directory, whatever kind of mount holds it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "places/drives.h"
#include "screens/program.h"
#include "support/kit_harness.h"
#include "support/temp_tree.h"
#include "support/test_case.h"

namespace ironmarch::screens {
namespace {

using testing::TempTree;

// A mount table of every kind of line the drives tell apart: real file systems (one nested in
// another, one with a name that shares another's start, names with escaped blanks, tabs and
// backslashes, a bind mount, a FUSE file system, a tmpfs outside the runtime tree), pseudo
// ones by their type, and real types in the kernel's and runtime's trees.
std::string mount_fixture(const TempTree& tree) {
    for (const char* dir : {"disk/sub", "disk/inner/deep", "diskette", "usb stick", "tab\tname",
                            "back\\slash", "bind", "net", "gvfs", "ram", "tmp", "plain"})
        tree.dir(dir);
    const auto line = [&](const std::string& device, const std::string& point,
                          const std::string& type) {
        return device + " " + point + " " + type + " rw,relatime 0 0\n";
    };
    return tree.file("mounts", line("/dev/sda1", "/", "ext4") + line("proc", "/proc", "proc") +
                                   line("sysfs", "/sys", "sysfs") + line("tmpfs", "/dev", "tmpfs") +
                                   line("devpts", "/dev/pts", "devpts") +
                                   line("tmpfs", "/run", "tmpfs") +
                                   line("/dev/sdc1", tree.path("disk"), "ext4") +
                                   line("/dev/sdc2", tree.path("disk/inner"), "xfs") +
                                   line("/dev/sdb1", tree.path("usb\\040stick"), "vfat") +
                                   line("/dev/sdd1", tree.path("tab\\011name"), "ext4") +
                                   line("/dev/sdd2", tree.path("back\\134slash"), "ext4") +
                                   line("/dev/sda1", tree.path("bind"), "ext4") +
                                   line("host:/srv", tree.path("net"), "fuse.sshfs") +
                                   line("gvfsd-fuse", tree.path("gvfs"), "fuse.gvfsd-fuse") +
                                   line("ramfs", tree.path("ram"), "ramfs") +
                                   line("tmpfs", tree.path("tmp"), "tmpfs"));
}

TEST(StartUp, TheDriveListNamesTheDriveOfTheCurrentDirectoryOnEveryKindOfMount) {
    TempTree tree;
    const std::string table = mount_fixture(tree);
    // The current directory, and the drive that holds it.
    const std::vector<testing::TestCase<std::string, std::string>> cases = {
        {tree.path("plain"), "/"},  // no mount of its own: the root's
        {tree.path("disk/sub"), tree.path("disk")},
        {tree.path("disk"), tree.path("disk")},  // the mount point itself
        {tree.path("disk/inner/deep"), tree.path("disk/inner")},
        {tree.path("diskette"), "/"},  // "disk" is only the start of its name
        {tree.path("usb stick"), tree.path("usb stick")},
        {tree.path("tab\tname"), tree.path("tab\tname")},
        {tree.path("back\\slash"), tree.path("back\\slash")},
        {tree.path("bind"), tree.path("bind")},
        {tree.path("net"), tree.path("net")},
        {tree.path("gvfs"), "/"},  // pseudo file systems are no drives
        {tree.path("ram"), "/"},
        {tree.path("tmp"), tree.path("tmp")},
        {"/proc", "/"},  // nor is anything in the kernel's and the runtime's trees
        {"/sys", "/"},
        {"/dev", "/"},
        {"/run", "/"},
    };
    for (const auto& c : cases) {
        struct stat st {};
        if (::stat(c.in.c_str(), &st) != 0) continue;  // a tree this system lacks
        testing::ScopedCwd at(c.in);
        places::Drives drives(table);
        testing::FakeKit fake;
        Program program(fake.kit, drives);
        program.start();
        EXPECT_EQ(program.file.drive_list.drive(), c.out) << c.in;
        EXPECT_EQ(program.file.dir_list.path(), c.in);
    }
}

}  // namespace
}  // namespace ironmarch::screens
