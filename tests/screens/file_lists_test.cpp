// The file screen's lists on the real file system: the directory list showing what the
// file screen's listing finds, the drive list the drives of a mount table.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/dir_list_box.h"
#include "forms/drive_list_box.h"
#include "places/drives.h"
#include "screens/file_screen.h"
#include "support/kit_harness.h"
#include "support/mount_table.h"
#include "support/temp_tree.h"
#include "text/utf8.h"

namespace ironmarch::forms {
namespace {

using testing::KitHarness;
using testing::TempTree;

// Copies the rows out in order, so a test can compare the whole list, or a range of it, in one
// expectation.
std::vector<std::u32string> items(const ListBox& list) {
    std::vector<std::u32string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i));
    return out;
}

// The list sits on a shown form and reads real directories through the file screen's own lister.
// Each change appends the new path to changes, so a test can check both how often it was raised
// and with what.
struct DirListTest : ::testing::Test {
    DirListTest()
        : form(h.kit.create_form("F", 4, 0)),
          dirs(form.add<DirListBox>(nullptr, "Verzeichnis1", 0, Rect{0, 0, 18, 26})) {
        dirs.lister = screens::directory_listing;
        dirs.on_change = [this] { changes.push_back(dirs.path()); };
        h.kit.show(form);
    }
    // Members are initialised in declaration order, and form is made by h.kit and dirs by form, so
    // these three must stay in this order.
    KitHarness h;
    Form& form;
    DirListBox& dirs;
    std::vector<std::string> changes;
};

TEST_F(DirListTest, ShowsThePathFromTheRootThenTheSubdirectories) {
    TempTree t;
    t.dir("game/saves");
    t.dir("game/Backup");
    t.dir("game/.cache");
    t.file("game/file.SAV");
    std::filesystem::create_symlink(t.path("game/saves"), t.path("game/linked"));
    std::string game = t.path("game");
    dirs.set_path(game + "/");
    EXPECT_EQ(dirs.path(), game);
    auto shown = items(dirs);
    // One slash per level: "/tmp/t/game" has 3, giving the rows "/", "tmp/", "t/" and "game/", so
    // the current directory is row 3, indented by 3. The 3 subdirectories follow, 7 rows in all.
    auto depth = std::count(game.begin(), game.end(), '/');
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(depth + 1 + 3));
    EXPECT_EQ(shown[0], U"/");
    EXPECT_EQ(shown[depth], std::u32string(depth, U' ') + U"game/");
    std::u32string sub(depth + 1, U' ');
    // The hidden ".cache" and the plain file are left out, while a link to a directory counts as
    // one. Subdirectories are indented one deeper than the current directory and carry no closing
    // slash.
    EXPECT_EQ(std::vector<std::u32string>(shown.end() - 3, shown.end()),
              (std::vector<std::u32string>{sub + U"Backup", sub + U"linked", sub + U"saves"}));
    EXPECT_EQ(dirs.selected(), depth);  // the current directory is selected
    EXPECT_EQ(dirs.entry_path(0), "/");
    EXPECT_EQ(dirs.entry_path(depth + 3), game + "/saves");
    EXPECT_EQ(changes, std::vector<std::string>{game});
}

TEST_F(DirListTest, DoubleClickOrEnterMakesAnEntryThePathAndRaisesChangeAtOnce) {
    TempTree t;
    t.dir("game/saves");
    std::string game = t.path("game");
    dirs.set_path(game);
    // The set_path above raised a change of its own, which would otherwise be counted below.
    changes.clear();
    // "saves" is the only subdirectory, hence the last row. The list starts at the form's top row,
    // so its index serves as the click row while the path fits without scrolling.
    int sub_row = dirs.count() - 1;
    h.click(3, sub_row, 0);
    EXPECT_TRUE(changes.empty());  // a single click only selects
    h.click(3, sub_row, 200);
    EXPECT_EQ(changes, std::vector<std::string>{game + "/saves"});
    h.kit.set_focus(dirs);
    h.key(Key::Up);  // back up to "game/"
    h.key(Key::Enter);
    EXPECT_EQ(dirs.path(), game);
    // Change is raised inside the write that caused it.
    bool inside = false;
    dirs.on_change = [&] { inside = true; };
    dirs.set_path(game + "/saves");
    EXPECT_TRUE(inside);
}

TEST_F(DirListTest, AVanishedDirectoryBeepsAndLeavesTheList) {
    TempTree t;
    t.dir("game/gone");
    std::string game = t.path("game");
    dirs.set_path(game);
    changes.clear();
    // Removed after the list was filled, so its row is still there to be clicked.
    std::filesystem::remove(t.path("game/gone"));
    int row = dirs.count() - 1;
    h.click(3, row, 0);
    h.click(3, row, 100);
    EXPECT_EQ(h.backend.beeps, 1);
    EXPECT_EQ(dirs.path(), game);
    EXPECT_TRUE(changes.empty());
}

using testing::mount_table;

// The drives come from a mount table made in the temporary tree. The table needs tree, and drives
// needs the table, so tree, mounts and drives must be declared in that order.
struct DriveListTest : ::testing::Test {
    DriveListTest()
        : mounts(mount_table(tree)),
          drives(mounts),
          form(h.kit.create_form("F", 4, 0)),
          drive(form.add<DriveListBox>(nullptr, "Laufwerk1", 0, Rect{0, 0, 18, 1})) {
        drive.drives = [this] { return drives.list(); };
        drive.on_change = [this] { changes.push_back(drive.drive()); };
        h.kit.show(form);
    }
    TempTree tree;
    std::string mounts;
    places::Drives drives;
    KitHarness h;
    Form& form;
    DriveListBox& drive;
    std::vector<std::string> changes;
};

TEST_F(DriveListTest, ClickOpensTheListAndPickingADriveRaisesChange) {
    // follow shows a drive without raising a change: after the pick below, changes holds the
    // picked drive alone.
    drive.follow("/");
    h.kit.present();
    EXPECT_EQ(h.text(0, 0, 2), U"/ ");
    EXPECT_EQ(h.cell(17, 0).ch, U'▼');
    h.click(3, 0, 0);
    ASSERT_TRUE(drive.is_open());
    h.kit.present();
    EXPECT_EQ(h.text(0, 1, 1), U"/");
    // An open row uses all 18 columns, as the arrow takes a cell only in the closed box. The path
    // must have at least 18 characters, or substr would return fewer than the cells read.
    EXPECT_EQ(h.text(0, 2, 18), text::decode_utf8(tree.path("disk")).substr(0, 18));
    h.click(3, 2, 1000);
    EXPECT_FALSE(drive.is_open());
    EXPECT_EQ(changes, std::vector<std::string>{tree.path("disk")});

    // With the keyboard: Enter opens, Down moves, Esc closes without a change.
    h.key(Key::Enter);
    EXPECT_TRUE(drive.is_open());
    h.key(Key::Down);
    h.key(Key::Escape);
    EXPECT_FALSE(drive.is_open());
    h.key(Key::Enter);
    h.key(Key::Up);
    h.key(Key::Up);
    h.key(Key::Enter);
    EXPECT_EQ(changes, (std::vector<std::string>{tree.path("disk"), "/"}));
    // Picking the drive already shown changes nothing; a press elsewhere closes the list.
    h.click(3, 0, 5000);
    // Row 1 is "/", the drive picked last. The clicks are 1000 apart so that each counts on its
    // own.
    h.click(3, 1, 6000);
    h.click(3, 0, 7000);
    h.click(30, 30, 8000);
    EXPECT_FALSE(drive.is_open());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(DriveListTest, ALongDriveNameIsCutBeforeTheArrow) {
    // The form's next cell, which a name longer than the box must not reach.
    h.kit.present();
    // A copy, taken before the long name is drawn. The box covers columns 0 to 17, so column 18 is
    // the first one outside it.
    const Cell beyond = h.cell(18, 0);
    drive.follow("C: ~/games/dos/drive_c");
    h.kit.present();
    // The name has 22 characters; the first 17 are kept and the arrow takes the 18th cell.
    EXPECT_EQ(h.text(0, 0, 18), U"C: ~/games/dos/dr▼");
    EXPECT_EQ(h.cell(18, 0).ch, beyond.ch);
    EXPECT_EQ(h.cell(18, 0).attr, beyond.attr);
}

}  // namespace
}  // namespace ironmarch::forms
