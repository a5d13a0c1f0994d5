/*
 * Checks the steps from a directory on disk to the lines shown for it. matches_pattern decides on
 * single names, list_entries reads a directory into sorted files and subdirectories, and
 * directory_levels joins the path from the root with those subdirectories into indented lines. The
 * tests therefore pass the directories of a listing on to directory_levels. The last one runs the
 * whole chain, and change_dir too, on a path beyond the system's length limit.
 */
#include "places/listing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "places/drives.h"
#include "support/temp_tree.h"

namespace ironmarch::places {
namespace {

using testing::ScopedCwd;
using testing::TempTree;

// The star may stand for nothing, so ".SAV" and even the empty name match. "*.*" demands a real
// dot, and a byte that is no UTF-8 must not spoil the match.
TEST(Pattern, MatchesCaseInsensitivelyWithStarAndQuestionMark) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.SAV", "GAME.SAV", true},   {"*.SAV", "game.sav", true},
        {"*.SAV", "x.Sav", true},      {"*.SAV", ".SAV", true},
        {"*.SAV", "GAME.SAVE", false}, {"*.SAV", "GAMESAV", false},
        {"*.SAV", "a.b.sav", true},    {"?.SAV", "A.SAV", true},
        {"?.SAV", "AB.SAV", false},    {"*", "", true},
        {"*.*", "noext", false},       {"*.SAV", "bad\xff.sav", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matches_pattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// B.SAV and b.sav are equal without case, so their bytes decide: 'B' (0x42) comes before 'b'
// (0x62). LINK.SAV sorts last, as 'l' follows 'c'.
TEST(ListEntries, SavedGamesAreMatchingRegularFilesSortedCaseInsensitivelyThenByBytes) {
    TempTree t;
    for (const char* name : {"b.sav", "A.SAV", "c.Sav", "B.SAV", "notes.txt", ".hidden.SAV"})
        t.file(name);
    t.dir("DIR.SAV");
    ::mkfifo(t.path("PIPE.SAV").c_str(), 0600);
    // A link counts as what it leads to: this one is listed as a file, while the dangling one and
    // the one to a directory are left out despite their matching names.
    std::filesystem::create_symlink(t.path("A.SAV"), t.path("LINK.SAV"));
    std::filesystem::create_symlink(t.path("gone"), t.path("DANGLING.SAV"));
    std::filesystem::create_symlink(t.path("DIR.SAV"), t.path("DIRLINK.SAV"));
    t.file("bad\xff.SAV");
    EXPECT_EQ(
        list_entries(t.path(), "*.SAV").files,
        (std::vector<std::string>{"A.SAV", "B.SAV", "b.sav", "bad\xff.SAV", "c.Sav", "LINK.SAV"}));
}

TEST(ListEntries, SubdirectoriesIncludeLinksToDirectoriesAndLeaveOutHiddenOnes) {
    TempTree t;
    t.dir("saves");
    t.dir("Backup");
    t.dir(".cache");
    t.file("file.SAV");
    std::filesystem::create_symlink(t.path("saves"), t.path("linked"));
    // A link to a file must turn up among the files, not the directories.
    std::filesystem::create_symlink(t.path("file.SAV"), t.path("filelink"));
    const Entries entries = list_entries(t.path());
    EXPECT_EQ(entries.directories, (std::vector<std::string>{"Backup", "linked", "saves"}));
    // The pattern chooses among the files only.
    EXPECT_EQ(entries.files, (std::vector<std::string>{"file.SAV", "filelink"}));
    EXPECT_EQ(list_entries(t.path(), "*.TXT").directories, entries.directories);
}

TEST(ListEntries, AnUnreadableDirectoryThrows) {
    TempTree t;
    EXPECT_THROW(list_entries(t.path("missing")), std::system_error);
    t.file("plain");
    // A plain file in place of a directory is an error too, not an empty listing.
    EXPECT_THROW(list_entries(t.path("plain")), std::system_error);
}

// Puts one blank per level before each name, so that a single comparison checks depth, name and
// order: depth 2 and "h/" give "  h/".
std::vector<std::string> names(const Levels& levels) {
    std::vector<std::string> out;
    for (const auto& l : levels.lines)
        out.push_back(std::string(static_cast<std::size_t>(l.depth), ' ') + l.name);
    return out;
}

TEST(DirectoryLevels, ThePathFromTheRootThenTheSubdirectories) {
    TempTree t;
    t.dir("game/saves");
    t.dir("game/Backup");
    std::string game = t.path("game");
    // The trailing slashes must be gone from levels.path.
    Levels levels = directory_levels(game + "//", list_entries(game).directories, 30);
    EXPECT_EQ(levels.path, game);
    std::vector<std::string> want{"/"};
    // The root has depth 0. After the loop depth is one past the directory itself, which is the
    // depth of its subdirectories. For /tmp/x/game it ends at 4, and the current line is number 3.
    int depth = 1;
    for (const auto& part : std::filesystem::path(game).relative_path())
        want.push_back(std::string(static_cast<std::size_t>(depth++), ' ') + part.string() + "/");
    want.push_back(std::string(static_cast<std::size_t>(depth), ' ') + "Backup");
    want.push_back(std::string(static_cast<std::size_t>(depth), ' ') + "saves");
    EXPECT_EQ(names(levels), want);
    EXPECT_EQ(levels.current, depth - 1);
    EXPECT_EQ(levels.lines[static_cast<std::size_t>(levels.current)].path, game);
    EXPECT_EQ(levels.lines.back().path, game + "/saves");
    EXPECT_EQ(levels.lines.front().path, "/");
}

TEST(DirectoryLevels, ADeepPathKeepsTheRootAndItsDeepestLevels) {
    TempTree t;
    std::string deep = t.dir("a/b/c/d/e/f/g/h/i/j");
    t.dir("a/b/c/d/e/f/g/h/i/j/sub");
    // The limit of 5 covers the root, the "..." line and the levels h, i and j. The subdirectory
    // comes on top of it, making six lines with the current one at index 4.
    Levels levels = directory_levels(deep, list_entries(deep).directories, 5);
    EXPECT_EQ(names(levels),
              (std::vector<std::string>{"/", " ...", "  h/", "   i/", "    j/", "     sub"}));
    EXPECT_EQ(levels.current, 4);
    // "..." leads to the level above the first one shown.
    EXPECT_EQ(levels.lines[1].path, t.path("a/b/c/d/e/f/g"));
    EXPECT_EQ(levels.lines[2].path, t.path("a/b/c/d/e/f/g/h"));
}

TEST(DirectoryLevels, APathLongerThanTheSystemsLimitIsListedAndEntered) {
    TempTree t;
    std::string deep = t.too_deep_dir();
    // The entries are made relative to this descriptor, because a system call given the whole path
    // would fail for its length.
    const int fd = places::open_directory(deep);
    ::mkdirat(fd, "saves", 0700);
    ::close(::openat(fd, "TEAM.SAV", O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    ::close(fd);
    const Entries entries = list_entries(deep, "*.SAV");
    Levels levels = directory_levels(deep, entries.directories, 8);
    EXPECT_EQ(levels.path, deep);
    EXPECT_EQ(levels.lines.back().name, "saves");
    EXPECT_EQ(entries.files, std::vector<std::string>{"TEAM.SAV"});
    // change_dir has to enter the deep directory and report its full path, although the path is
    // too long to pass to the system in one piece.
    ScopedCwd keep("/");
    Drives drives;
    drives.change_dir(deep);
    EXPECT_EQ(drives.current_dir(), deep);
}

}  // namespace
}  // namespace ironmarch::places
