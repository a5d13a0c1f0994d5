// DOSBox's drives: the mount lines of configuration files, the places the files are looked
// for, and the drives they add to the drive list.
#include "places/dosbox_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/mount_table.h"
#include "support/temp_tree.h"
#include "support/test_case.h"

namespace ironmarch::places {
namespace {

using testing::TempTree;
using Mounts = std::vector<DosboxMount>;

// The cases that use this home hand over the text of a file and compare strings, so the folder
// need not exist.
const std::string kHome = "/home/ada";

}  // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace nested in the type's own. That is why the unnamed namespace is closed before this
// function and opened again after it; inside it, a failed comparison would not print mounts in
// this form.
void PrintTo(const DosboxMount& m, std::ostream* os) {
    *os << m.letter << ": " << m.folder;
}

namespace {

// Each case gives the text of one file and the mounts expected from it, in the order of the lines:
// G stands before F in the case with options. Folders are compared after tidying, so "./x/../g"
// becomes /home/ada/x/../g and then /home/ada/g. Where lines are to be skipped, a good mount after
// them, such as X in the case with comments, shows that reading goes on.
TEST(DosboxConfig, TheAutoexecSectionsMountLinesGiveTheFolderDrives) {
    const testing::TestCase<std::string, Mounts> cases[] = {
        {"a plain mount", "[autoexec]\nmount c /srv/dos\n", {{'C', "/srv/dos"}}},
        {"~ and a relative folder, from the home",
         "[autoexec]\nmount c ~/dos\nmount d games/ironmarch\nmount e ~\n",
         {{'C', "/home/ada/dos"}, {'D', "/home/ada/games/ironmarch"}, {'E', "/home/ada"}}},
        {"a folder in quotes, with blanks",
         "[autoexec]\nmount c \"/home/ada/My DOS Games\"\nmount d \"~/old games\"\n",
         {{'C', "/home/ada/My DOS Games"}, {'D', "/home/ada/old games"}}},
        {"upper case, a colon, @, options before and after, a folder's . and ..",
         "[AUTOEXEC]\nMOUNT C: /srv//dos/ -freesize 1024\n@mount -label games g ./x/../g\n"
         "mount f /srv/floppy -t floppy\nmount h /srv/h -t dir -ro\n",
         {{'C', "/srv/dos"}, {'G', "/home/ada/g"}, {'F', "/srv/floppy"}, {'H', "/srv/h"}}},
        {"CD-ROMs, images and overlays left out",
         "[autoexec]\nmount d /media/cdrom -t cdrom\nmount -t cdrom e /media/cd2 -usecd 0\n"
         "imgmount d ~/iso/game.iso -t iso\nmount c ~/save -t overlay\n"
         "mount c ~/dos -t CDROM\n",
         {}},
        {"comments, unmounts, the shell's other commands",
         "[autoexec]\n# mount c /commented\nrem mount d /rem\nREM\n:: mount e /label\n"
         "mount -u c\nmount\nmount c\nc:\ncd ironm\nkeyb gr\nmount x /ok\n",
         {{'X', "/ok"}}},
        {"no letter or folder where they should be",
         "[autoexec]\nmount cc /srv/a\nmount 1 /srv/b\nmount c \"\"\n",
         {}},
        {"mount lines outside [autoexec] are no commands",
         "[dosbox]\nmount c /no\n[autoexec]\nmount c /yes\n[serial]\nmount d /no\n",
         {{'C', "/yes"}}},
        {"Windows line ends, blanks and tabs",
         "[autoexec]\r\n\t  mount\tc  /srv/dos \r\n",
         {{'C', "/srv/dos"}}},
        {"no [autoexec] at all", "[sdl]\nfullscreen=false\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(dosbox_mounts(c.in, kHome), c.out) << c;
    // DOSBox-X's -pr takes a relative folder from the file's own directory.
    EXPECT_EQ(dosbox_mounts("[autoexec]\nmount c dos -pr\nmount d dos\n", kHome,
                            "/home/ada/.config/dosbox-x"),
              (Mounts{{'C', "/home/ada/.config/dosbox-x/dos"}, {'D', "/home/ada/dos"}}));
}

TEST(DosboxConfig, TheDriveListNamesADriveByItsLetterAndFolder) {
    EXPECT_EQ(dosbox_drive_name({'C', "/home/ada/dos"}, kHome), "C: ~/dos");
    EXPECT_EQ(dosbox_drive_name({'E', "/home/ada"}, kHome), "E: ~");
    EXPECT_EQ(dosbox_drive_name({'D', "/srv/games"}, kHome), "D: /srv/games");
    // The home is a prefix of this path as text, but the next character is "m" and not a slash, so
    // nothing is shortened to "~".
    EXPECT_EQ(dosbox_drive_name({'F', "/home/adam/dos"}, kHome), "F: /home/adam/dos");
    EXPECT_EQ(dosbox_drive_name({'C', "/home/ada/dos"}, "/home/ada/"), "C: ~/dos");
    // With "/" as the home every absolute path lies under it, and the folder is still shown in
    // full.
    EXPECT_EQ(dosbox_drive_name({'C', "/dos"}, "/"), "C: /dos");
}

// A home with the configuration files of all three where each keeps them.
struct DosboxHome {
    // Members are initialised in the order they are declared, so the tree must come before home,
    // which is made inside it.
    TempTree tree;
    std::string home = tree.dir("home");
    std::string file(const std::string& rel, const std::string& text) const {
        // The parent folder is made first: ".dosbox/notes.conf" needs "home/.dosbox", while
        // "dosbox.conf" has no slash and goes straight into the home. Several files share a
        // folder, so dir() is also called for folders that are already there.
        if (const auto slash = rel.rfind('/'); slash != std::string::npos)
            tree.dir("home/" + rel.substr(0, slash));
        return tree.file("home/" + rel, text);
    }
};

// Each place mounts letters of its own, so a drive missing from the result tells which place was
// not read. The eight mount lines give seven drives, because two files in .dosbox both mount C on
// ~/dos and equal mounts are listed once. The result is in order of letter, not of file.
TEST(DosboxConfig, TheFilesOfDosboxStagingAndDosboxXInTheirUsualPlacesAreRead) {
    DosboxHome h;
    h.file(".dosbox/dosbox-0.74-3.conf", "[autoexec]\nmount c ~/dos\n");
    h.file(".dosbox/dosbox-0.74-2.conf", "[autoexec]\nmount c ~/dos\nmount a ~/floppy\n");
    h.file(".config/dosbox/dosbox-staging.conf", "[autoexec]\nmount d ~/staging\n");
    h.file(".config/dosbox-x/dosbox-x-2024.03.01.conf", "[autoexec]\nmount e ~/x\n");
    h.file(".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf",
           "[autoexec]\nmount f ~/flat\n");
    h.file(".var/app/com.dosbox_x.DOSBox-X/config/dosbox-x/dosbox-x.conf",
           "[autoexec]\nmount g ~/flatx\n");
    h.file("dosbox.conf", "[autoexec]\nmount h ~/home\n");
    // Not configuration files of theirs.
    h.file(".dosbox/mapper-0.74.map", "[autoexec]\nmount m ~/map\n");
    h.file(".dosbox/notes.conf", "[autoexec]\nmount n ~/notes\n");
    // This one has a fitting name in the wrong folder, while the two before it have the wrong name
    // in a right folder. A looser search in either respect would add M, N or O to the list below.
    h.file(".config/other/dosbox.conf", "[autoexec]\nmount o ~/other\n");
    const std::string& home = h.home;
    EXPECT_EQ(read_dosbox_mounts(home, ""), (Mounts{{'A', home + "/floppy"},
                                                    {'C', home + "/dos"},
                                                    {'D', home + "/staging"},
                                                    {'E', home + "/x"},
                                                    {'F', home + "/flat"},
                                                    {'G', home + "/flatx"},
                                                    {'H', home + "/home"}}));
    // XDG_CONFIG_HOME moves the two that follow it.
    const std::string elsewhere = h.tree.dir("xdg");
    h.tree.dir("xdg/dosbox");
    h.tree.file("xdg/dosbox/dosbox-staging.conf", "[autoexec]\nmount s ~/xdg\n");
    const Mounts moved = read_dosbox_mounts(home, elsewhere);
    EXPECT_NE(std::find(moved.begin(), moved.end(), DosboxMount{'S', home + "/xdg"}), moved.end());
    // D came from the file under ~/.config, which is still there, so its absence shows that the
    // new folder replaces ~/.config and is not searched in addition to it.
    EXPECT_EQ(std::find(moved.begin(), moved.end(), DosboxMount{'D', home + "/staging"}),
              moved.end());
    // A relative XDG_CONFIG_HOME is not to be followed.
    EXPECT_EQ(read_dosbox_mounts(home, "xdg").size(), 7u);
}

TEST(DosboxConfig, AMissingOrUnreadableFileIsNoError) {
    DosboxHome h;
    EXPECT_EQ(read_dosbox_mounts(h.home, ""), Mounts{});
    EXPECT_EQ(read_dosbox_mounts(h.tree.path("no such home"), ""), Mounts{});
    // A FIFO and a directory named like a configuration file, a file nobody may read.
    h.tree.dir("home/.dosbox/dosbox-dir.conf");
    // A plain open of a FIFO for reading waits until someone opens it for writing, which nobody
    // does here. A reader that did not guard against this would hang the test instead of failing
    // it.
    ASSERT_EQ(::mkfifo(h.tree.path("home/.dosbox/dosbox-fifo.conf").c_str(), 0600), 0);
    const std::string locked = h.file(".dosbox/dosbox-locked.conf", "[autoexec]\nmount l ~/l\n");
    ::chmod(locked.c_str(), 0);
    // This good file lies beside the bad ones, to show that they do not keep it from being read.
    h.file(".dosbox/dosbox-0.74.conf", "[autoexec]\nmount c ~/dos\n");
    const Mounts mounts = read_dosbox_mounts(h.home, "");
    EXPECT_NE(std::find(mounts.begin(), mounts.end(), DosboxMount{'C', h.home + "/dos"}),
              mounts.end());
    // Root reads the locked file all the same.
    EXPECT_EQ(mounts.size(), ::geteuid() == 0 ? 2u : 1u);
}

TEST(DosboxConfig, FolderDrivesJoinTheFileSystemsDrives) {
    TempTree tree;
    const std::string dos = tree.dir("home/dos");
    tree.dir("home/dos/IRONM");
    const std::vector<FolderDrive> folders = {
        {"C: ~/dos", dos}, {"D: ~/gone", tree.path("home/gone")}, {"E: /", "/"}};
    // The function refers to the local vector, so folders must outlive drives. The order of the
    // calls below matters too: the first drive_of comes before list() and must answer "/", and the
    // same question after list() must answer "C: ~/dos".
    Drives drives(testing::mount_table(tree), [&] { return folders; });
    // Only once the list is asked for: the start reads no configuration file.
    EXPECT_EQ(drives.drive_of(dos + "/IRONM"), "/");
    // A folder that is not there is left out.
    EXPECT_EQ(drives.list(),
              (std::vector<std::string>{"/", tree.path("disk"), tree.path("usb stick"), "C: ~/dos",
                                        "E: /"}));
    EXPECT_EQ(drives.drive_of(dos + "/IRONM"), "C: ~/dos");
    EXPECT_EQ(drives.drive_of(dos), "C: ~/dos");
    // "dossier" begins with "dos" but is another folder, so a drive's folder has to match up to a
    // whole path component.
    EXPECT_EQ(drives.drive_of(tree.path("home/dossier")), "/");
    EXPECT_EQ(drives.drive_of(tree.path("disk/a")), tree.path("disk"));
    // A drive on "/" names no path: every path would be on it.
    EXPECT_EQ(drives.drive_of("/usr"), "/");
    // Its current directory is its folder until the user goes elsewhere on it.
    EXPECT_EQ(drives.current_dir_of("C: ~/dos"), dos);
    testing::ScopedCwd keep("/");
    // The visit to IRONM is followed by a move off the drive. C: must then still remember IRONM,
    // though the current directory is "/", where before the visit it gave its own folder.
    drives.change_dir(dos + "/IRONM");
    drives.change_dir("/");
    EXPECT_EQ(drives.current_dir_of("C: ~/dos"), dos + "/IRONM");
    EXPECT_EQ(drives.current_dir_of("/"), "/");
}

}  // namespace
}  // namespace ironmarch::places
