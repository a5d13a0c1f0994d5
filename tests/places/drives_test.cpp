/*
 * Checks how Drives turns a mount table into a list of drives, finds the drive a path lies on and
 * keeps a current directory for each. The tests build a table over a temporary tree and hand its
 * path to the constructor, which does the reading. Later calls work from what was read then, while
 * change_dir updates what is remembered.
 */
#include "places/drives.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <vector>

#include "support/mount_table.h"
#include "support/temp_tree.h"

namespace ironmarch::places {
namespace {

using testing::ScopedCwd;
using testing::TempTree;

using testing::mount_table;

TEST(Drives, AreTheMountPointsOfRealFileSystems) {
    TempTree tree;
    Drives drives(mount_table(tree));
    // The mount table escapes the blank as \040.
    std::string table = "/dev/sdb1 " + tree.path("usb\\040stick") + " vfat rw 0 0\n";
    // The table names only the stick, yet "/" is listed as well.
    EXPECT_EQ(Drives(tree.file("escaped", table)).list(),
              (std::vector<std::string>{"/", tree.path("usb stick")}));
    EXPECT_EQ(drives.list(),
              (std::vector<std::string>{"/", tree.path("disk"), tree.path("usb stick")}));
    EXPECT_EQ(drives.drive_of(tree.path("disk/a/b")), tree.path("disk"));
    // "diskette" begins with the letters of the mount point "disk" but is another directory, so a
    // bare prefix comparison would give the wrong drive.
    EXPECT_EQ(drives.drive_of(tree.path("diskette")), "/");
    EXPECT_EQ(drives.drive_of("/"), "/");
    // Without a readable table only "/" is left.
    EXPECT_EQ(Drives(tree.path("no table")).list(), std::vector<std::string>{"/"});
}

TEST(Drives, TheTableIsReadOnceAtTheStart) {
    TempTree tree;
    std::string table = mount_table(tree);
    Drives drives(table);
    // Writing an empty table after the construction must not shrink the list of three.
    tree.file("mounts", "");
    EXPECT_EQ(drives.list().size(), 3u);
}

TEST(Drives, EachDriveRemembersItsCurrentDirectory) {
    TempTree tree;
    Drives drives(mount_table(tree));
    ScopedCwd keep("/");
    std::string sub = tree.dir("disk/sub");
    // A drive not yet visited answers with its mount point.
    EXPECT_EQ(drives.current_dir_of(tree.path("disk")), tree.path("disk"));
    drives.change_dir(sub);
    drives.change_dir("/");
    // Moving to "/" changes the current drive but leaves the directory last used on the disk in
    // place.
    EXPECT_EQ(drives.current_dir_of(tree.path("disk")), sub);
    EXPECT_EQ(drives.current_dir_of("/"), "/");
    EXPECT_EQ(drives.current_dir(), "/");
    EXPECT_THROW(drives.change_dir(tree.path("absent")), std::system_error);
}

}  // namespace
}  // namespace ironmarch::places
