/*
 * Checks WebDrives against a temporary tree with its own mount table, and the text that
 * mount_table produces. Entering the directory given as the last constructor argument calls the
 * callback with the directory just left; entering another one does not.
 */
#include "web/web_drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "web/places.h"

namespace ironmarch::web {
namespace {

TEST(WebDrives, EnteringTheFolderDriveAsksForAFolderWithTheWayBack) {
    ironmarch::testing::TempTree tree;
    tree.write_file("saves/A.SAV", "x");
    tree.write_file("ask/.keep", "");
    const std::string saves = std::filesystem::canonical(tree / "saves").string();
    const std::string ask = std::filesystem::canonical(tree / "ask").string();
    // Both directories need an entry here, in the layout of /proc/mounts.
    tree.write_file("mounts", "page " + saves + " memfs rw 0 0\npage " + ask + " memfs rw 0 0\n");
    ironmarch::testing::ScopedCwd here(saves);
    std::vector<std::string> asked;
    WebDrives drives((tree / "mounts").string(),
                     [&](const std::string& back) { asked.push_back(back); }, ask);
    drives.change_dir(saves);
    EXPECT_TRUE(asked.empty());
    drives.change_dir(ask);
    EXPECT_EQ(asked, std::vector<std::string>{saves});
    EXPECT_EQ(drives.current_dir(), ask);
    // Without the browser's folders nothing asks.
    WebDrives plain((tree / "mounts").string(), {}, ask);
    // An empty callback is allowed: the change of directory asks nobody, and the count stays at 1.
    plain.change_dir(ask);
    EXPECT_EQ(asked.size(), 1u);
}

TEST(WebDrives, TheMountTableNamesTheFolderDriveOnlyWhereFoldersOpen) {
    EXPECT_EQ(mount_table(false).find("Open"), std::string::npos);
    // Mount tables write a blank inside a path as \040, since a plain one ends the field.
    EXPECT_NE(mount_table(true).find("/Open\\040a\\040folder\u2026 "), std::string::npos);
}

}  // namespace
}  // namespace ironmarch::web
