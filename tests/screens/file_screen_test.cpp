#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "screens/help_text.h"
#include "team_file.h"
#include "text/utf8.h"

namespace ironmarch::screens {
namespace {

using forms::Key;
using forms::make_attr;
using testing::FakeBackend;
using testing::ScreenHarness;
using testing::TempTree;

std::string current_dir() {
    return std::filesystem::current_path().string();
}

TEST(FileScreen, StartUpShowsTheFileScreenWithItsLayoutAndColours) {
    TempTree tree;
    ScreenHarness s(tree);
    ASSERT_EQ(s.kit.top(), &s.program.file.form);
    // SAVE and QUIT, captions centred on red.
    EXPECT_EQ(s.text(1, 44, 18), U"►      SAVE      ◄");  // SAVE holds the focus
    EXPECT_EQ(s.text(72, 2, 8), U"  QUIT  ");
    EXPECT_EQ(s.cell(1, 42).back(), 4);
    // The name label: a double border, light red on red, empty.
    EXPECT_EQ(s.text(1, 47, 18), U"╔════════════════╗");
    EXPECT_EQ(s.text(1, 48, 18), U"║                ║");
    EXPECT_EQ(s.cell(1, 47).attr, make_attr(4, 12));
    // The help panel: a frame of black on red from column 20 to 71, yellow text inside.
    EXPECT_EQ(s.text(20, 0, 1), U"┌");
    EXPECT_EQ(s.text(71, 49, 1), U"┘");
    EXPECT_EQ(s.cell(20, 10).attr, make_attr(4, 0));
    EXPECT_EQ(s.text(21, 4, 49), U"- Choose a saved game and click on it twice.     ");
    EXPECT_EQ(s.cell(21, 4).attr, make_attr(4, 14));
    EXPECT_EQ(s.text(21, 16, 50), U"  but the field LEFT of his name) and all points  ");
    EXPECT_EQ(s.text(21, 33, 50), U"- Click on [-- MENUE --] to go to this screen.    ");
    EXPECT_EQ(s.text(21, 40, 50), U"- ATTENTION: The red-coloured items will be lost  ");
    // The lists: the drive, then the directory path down to "start/", red with black text.
    EXPECT_EQ(s.text(1, 1, 1), U"/");
    EXPECT_EQ(s.cell(1, 1).back(), 4);
    EXPECT_EQ(s.program.file.dir_list.path(), tree.path("start"));
    EXPECT_EQ(s.program.file.file_list.path(), tree.path("start"));
    EXPECT_EQ(current_dir(), tree.path("start"));
}

TEST(FileScreen, EveryHelpLineStandsOnItsRowInFull) {
    TempTree tree;
    ScreenHarness s(tree);
    int row = 1;
    for (const auto& part : {help_part1(), help_part2(), help_part3()}) {
        std::size_t start = 0;
        for (std::size_t cr; (cr = part.find(U'\r', start)) != std::u32string::npos;
             start = cr + 1) {
            std::u32string line = part.substr(start, cr - start);
            line.resize(50, U' ');
            EXPECT_EQ(s.text(21, row, 50), line) << "row " << row;
            ++row;
        }
    }
    EXPECT_EQ(row, 49);  // 48 lines fill the panel inside its border
}

TEST(FileScreen, TabOrderIsSaveQuitDriveFilesDirectories) {
    TempTree tree;
    ScreenHarness s(tree);
    auto& f = s.program.file;
    std::vector<forms::Control*> seen{s.kit.top()->focused()};
    for (int i = 0; i < 5; ++i) {
        s.key(Key::Tab);
        seen.push_back(s.kit.top()->focused());
    }
    // SAVE, QUIT, the drive list, the file list, the directory list, and round again.
    std::vector<forms::Control*> expected;
    for (const char* name :
         {"Befehl1", "Befehl2", "Laufwerk1", "Datei1", "Verzeichnis1", "Befehl1"})
        expected.push_back(f.form.find(name));
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(expected[0], &f.save_button);
    EXPECT_EQ(expected[3], &f.file_list);
}

TEST(FileScreen, ADirectoryDoubleClickMovesAllListsAndTheCurrentDirectory) {
    TempTree tree;
    tree.file("start/HOME.SAV");
    tree.file("start/team/ONE.SAV");
    tree.file("start/team/two.sav");
    tree.file("start/team/three.txt");
    ScreenHarness s(tree);
    auto& f = s.program.file;
    s.click(2, 28);  // HOME.SAV
    EXPECT_EQ(f.file_name_label.caption(), U"HOME.SAV");

    int row = s.dir_row(U"team");
    ASSERT_GE(row, 0);
    s.double_click(3, row);
    EXPECT_EQ(f.dir_list.path(), tree.path("start/team"));
    EXPECT_EQ(f.file_list.path(), tree.path("start/team"));
    EXPECT_EQ(f.file_list.names(), (std::vector<std::string>{"ONE.SAV", "two.sav"}));
    EXPECT_EQ(current_dir(), tree.path("start/team"));
    EXPECT_EQ(f.file_name_label.caption(), U"HOME.SAV");  // kept until a file is clicked
    s.kit.present();
    EXPECT_EQ(s.text(1, 28, 7), U"ONE.SAV");
    EXPECT_EQ(s.text(1, 48, 18), U"║HOME.SAV        ║");
}

TEST(FileScreen, AFileClickShowsItsNameAndADoubleClickLoadsAfterTheClick) {
    TempTree tree;
    tree.file("start/A.SAV");
    tree.file("start/B.SAV");
    ScreenHarness s(tree);
    auto& f = s.program.file;
    std::vector<std::u32string> loads;
    f.on_load = [&] {
        loads.push_back(f.file_name_label.caption() + U" " +
                        text::decode_utf8(f.file_list.file_name()));
    };
    s.double_click(2, 29);
    EXPECT_EQ(loads, std::vector<std::u32string>{U"B.SAV B.SAV"});
    // The keyboard reaches the same handlers.
    s.kit.set_focus(f.file_list);
    s.key(Key::Up);
    EXPECT_EQ(f.file_name_label.caption(), U"A.SAV");
    s.key(Key::Enter);
    EXPECT_EQ(loads.back(), U"A.SAV A.SAV");
}

TEST(FileScreen, SaveAndQuitButtons) {
    TempTree tree;
    ScreenHarness s(tree);
    int saves = 0;
    s.program.file.on_save = [&] { ++saves; };
    s.click(s.program.file.save_button);
    EXPECT_EQ(saves, 1);
    s.key(Key::Tab);  // QUIT by keyboard
    s.key(Key::Enter);
    EXPECT_TRUE(s.kit.ended());
    EXPECT_EQ(s.kit.exit_status(), 0);
}

TEST(FileScreen, QuitByMouseEndsWithStatusZero) {
    TempTree tree;
    ScreenHarness s(tree);
    s.click(s.program.file.quit_button);
    EXPECT_TRUE(s.kit.ended());
    EXPECT_EQ(s.kit.exit_status(), 0);
}

// A drive table with the tree's "disk" as a second drive and "absent" as one without a disk.
std::string drive_table(const TempTree& tree) {
    tree.dir("disk/saves");
    tree.file("disk/saves/DISK.SAV");
    return tree.file("mounts", "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + tree.path("disk") +
                                   " ext4 rw 0 0\n/dev/sdc1 " + tree.path("absent") +
                                   " ext4 rw 0 0\n");
}

TEST(FileScreen, ADriveChangeShowsThatDrivesCurrentDirectory) {
    TempTree tree;
    ScreenHarness s(tree, drive_table(tree));
    auto& f = s.program.file;
    f.drive_list.set_drive(tree.path("disk"));
    EXPECT_EQ(f.dir_list.path(), tree.path("disk"));
    EXPECT_EQ(current_dir(), tree.path("disk"));
    int row = s.dir_row(U"saves");
    s.double_click(3, row);
    EXPECT_EQ(f.file_list.names(), std::vector<std::string>{"DISK.SAV"});
    // Back on "/" the lists return to where the user was on that drive, and the other
    // drive remembers its own directory.
    f.drive_list.set_drive("/");
    EXPECT_EQ(f.dir_list.path(), tree.path("start"));
    EXPECT_EQ(current_dir(), tree.path("start"));
    f.drive_list.set_drive(tree.path("disk"));
    EXPECT_EQ(current_dir(), tree.path("disk/saves"));
    EXPECT_EQ(s.backend.beeps, 0);
}

TEST(FileScreen, ADriveWithoutADiskBeepsAndLeavesEveryListOnThePreviousDrive) {
    TempTree tree;
    tree.file("start/KEEP.SAV");
    ScreenHarness s(tree, drive_table(tree));
    auto& f = s.program.file;
    f.drive_list.set_drive(tree.path("absent"));
    EXPECT_EQ(s.backend.beeps, 1);
    EXPECT_EQ(f.drive_list.drive(), "/");
    EXPECT_EQ(f.dir_list.path(), tree.path("start"));
    EXPECT_EQ(f.file_list.names(), std::vector<std::string>{"KEEP.SAV"});
    EXPECT_EQ(current_dir(), tree.path("start"));
}

TEST(FileScreen, AFailingDirectoryChangeBeepsAndGoesBackToTheLastDirectoryThatWorked) {
    TempTree tree;
    tree.file("start/KEEP.SAV");
    tree.dir("start/locked");
    ScreenHarness s(tree);
    auto& f = s.program.file;
    s.drives.refused.insert(tree.path("start/locked"));
    s.double_click(3, s.dir_row(U"locked"));
    EXPECT_EQ(s.backend.beeps, 1);
    EXPECT_EQ(f.dir_list.path(), tree.path("start"));
    EXPECT_EQ(f.file_list.names(), std::vector<std::string>{"KEEP.SAV"});
    EXPECT_EQ(current_dir(), tree.path("start"));
}

TEST(FileScreen, WhenTheWayBackFailsTooTheListsStopAfterOneRetry) {
    TempTree tree;
    tree.dir("start/locked");
    ScreenHarness s(tree);
    auto& f = s.program.file;
    s.drives.refused = {tree.path("start/locked"), tree.path("start")};
    s.double_click(3, s.dir_row(U"locked"));
    EXPECT_EQ(s.backend.beeps, 2);  // the change and its one retry
    EXPECT_EQ(current_dir(), tree.path("start"));
    // The program stays usable: the lists go on working once the directory is back.
    s.drives.refused.clear();
    s.double_click(3, s.dir_row(U"locked"));
    EXPECT_EQ(f.file_list.path(), tree.path("start/locked"));
}

TEST(StartUp, InADirectoryDeeperThanTheSystemsLimitTheListsShowItsDeepestLevels) {
    TempTree tree;
    const std::string deep = tree.too_deep_dir();
    testing::ScopedCwd back(tree.path());
    places::Drives drives;
    drives.change_dir(deep);
    testing::write_bytes("TEAM.SAV", testing::team_file());
    testing::FakeKit fake;
    testing::EventDriver events(fake.kit);
    Program program(fake.kit, drives);
    program.start();
    const auto& dirs = program.file.dir_list;
    EXPECT_EQ(dirs.path(), deep);
    // "/", "..." for the levels between, then the deepest levels down to the current one.
    ASSERT_GE(dirs.count(), 4);
    EXPECT_EQ(dirs.item(0), U"/");
    EXPECT_EQ(dirs.item(1), U" ...");
    const std::u32string level(200, U'x');
    EXPECT_EQ(dirs.item(dirs.selected()),
              std::u32string(static_cast<std::size_t>(dirs.selected()), U' ') + level + U"/");
    EXPECT_EQ(dirs.count(), dirs.selected() + 1);  // no subdirectories
    EXPECT_EQ(program.file.file_list.names(), std::vector<std::string>{"TEAM.SAV"});
    // The saved game there loads by its bare name.
    const forms::Rect files = program.file.file_list.screen_rect();
    events.double_click(files.col + 1, files.row);
    EXPECT_EQ(fake.kit.top(), &program.editor.form);
    EXPECT_EQ(program.team->names[0], U"kira");
}

TEST(StartUp, ATooSmallDisplayEndsBeforeAnyFormIsShown) {
    TempTree tree;
    testing::ScopedCwd cwd(tree.dir("start"));
    // Smaller than the screen is shown through a view; smaller than the least it works on ends.
    FakeBackend backend(80, 11);
    places::Drives drives;
    forms::Kit kit(backend);
    Program program(kit, drives);
    try {
        program.start();
        FAIL() << "start-up went on";
    } catch (const forms::DisplayTooSmall& e) {
        EXPECT_EQ(e.rows_found, 11);
        EXPECT_EQ(e.rows_needed, 12);
        EXPECT_EQ(e.cols_needed, 40);
        EXPECT_NE(std::string(e.what()).find("Illegal function call"), std::string::npos);
    }
    EXPECT_EQ(kit.top(), nullptr);
    EXPECT_EQ(backend.presents, 0);
}

}  // namespace
}  // namespace ironmarch::screens
