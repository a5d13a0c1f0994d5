// A drive that DOSBox's configuration mounts, on the file screen: offered in the drive list
// by its letter and folder, its folder's saved games listed and loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "places/dosbox_config.h"
#include "screen_harness.h"
#include "support/mount_table.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using testing::ScreenHarness;
using testing::TempTree;

TEST(DosboxDrive, ItsFolderIsADriveWhoseSavedGamesLoad) {
    TempTree tree;
    const std::string home = tree.dir("home");
    tree.dir("home/.dosbox");
    tree.file("home/.dosbox/dosbox-0.74-3.conf",
              "[autoexec]\nmount c ~/dos\nmount d ~/cd -t cdrom\n");
    tree.dir("home/dos/IRONM");
    testing::write_bytes(tree.path("home/dos/IRONM/TEAM.SAV"), testing::team_file());
    tree.dir("home/cd");
    const auto folder_drives = [&] {
        std::vector<places::FolderDrive> drives;
        for (const auto& m : places::read_dosbox_mounts(home, ""))
            drives.push_back({places::dosbox_drive_name(m, home), m.folder});
        return drives;
    };
    ScreenHarness s(tree, testing::mount_table(tree), model::posix_file_calls(), {}, folder_drives);
    auto& f = s.program.file;
    // The list opened by a click shows the file system's drives, then C:, and no CD-ROM.
    s.click(f.drive_list);
    ASSERT_TRUE(f.drive_list.is_open());
    const forms::Rect list = *f.drive_list.overlay();
    ASSERT_EQ(list.height, 4);
    EXPECT_EQ(s.text(list.col, list.row + 3, 8), U"C: ~/dos");
    s.click(list.col + 1, list.row + 3);
    EXPECT_EQ(f.drive_list.drive(), "C: ~/dos");
    EXPECT_EQ(f.dir_list.path(), tree.path("home/dos"));
    EXPECT_EQ(s.text(f.drive_list.screen_rect().col, f.drive_list.screen_rect().row, 8),
              U"C: ~/dos");
    // Down into the game's folder the drive stays C:; its saved game loads.
    s.double_click(f.dir_list.screen_rect().col + 3, s.dir_row(U"IRONM"));
    EXPECT_EQ(f.dir_list.path(), tree.path("home/dos/IRONM"));
    EXPECT_EQ(f.drive_list.drive(), "C: ~/dos");
    ASSERT_EQ(f.file_list.names(), std::vector<std::string>{"TEAM.SAV"});
    s.double_click_file("TEAM.SAV");
    EXPECT_EQ(s.kit.top(), &s.program.editor.form);
    EXPECT_EQ(f.file_name_label.caption(), U"TEAM.SAV");
    EXPECT_EQ(s.backend.beeps, 0);
}

// Started in the drive's folder, the drive list names the file system's drive until it
// opens, and C: from then on.
TEST(DosboxDrive, OpeningTheListShowsTheDosboxDriveOfTheDirectoryShown) {
    TempTree tree;
    tree.dir("start/dos");
    ScreenHarness s(tree, testing::mount_table(tree), model::posix_file_calls(), {}, [&] {
        return std::vector<places::FolderDrive>{{"C: ~/dos", tree.path("start")}};
    });
    auto& f = s.program.file;
    EXPECT_EQ(f.drive_list.drive(), "/");
    s.key(forms::Key::Tab);  // SAVE, QUIT, the drive list
    s.key(forms::Key::Tab);
    ASSERT_EQ(s.kit.top()->focused(), &f.drive_list);
    s.key(forms::Key::Enter);
    ASSERT_TRUE(f.drive_list.is_open());
    EXPECT_EQ(f.drive_list.drive(), "C: ~/dos");
    // The lit line is C:'s, so Enter keeps the drive and the directory.
    s.key(forms::Key::Enter);
    EXPECT_FALSE(f.drive_list.is_open());
    EXPECT_EQ(f.drive_list.drive(), "C: ~/dos");
    EXPECT_EQ(f.dir_list.path(), tree.path("start"));
    EXPECT_EQ(s.backend.beeps, 0);
}

}  // namespace
}  // namespace ironmarch::screens
