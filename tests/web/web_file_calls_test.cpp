#include "web/web_file_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace ironmarch::web {
namespace {

struct Told {
    std::vector<std::string> paths;
    bool answer = true;
};

TEST(WebFileCalls, AFileClosedAfterAWriteIsHandedToThePage) {
    ironmarch::testing::TempTree tree;
    tree.write_file("GAME.SAV", std::string(64, 'x'));
    Told told;
    WebFileCalls calls([&](const std::string& path) {
        told.paths.push_back(path);
        return told.answer;
    });
    const std::string path = (tree / "GAME.SAV").string();
    // Read only: nothing to hand over.
    int fd = calls.open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(calls.close(fd), 0);
    EXPECT_TRUE(told.paths.empty());
    // Opened by a relative name, written, closed: handed over by its whole path.
    ironmarch::testing::ScopedCwd here(tree.root().string());
    fd = calls.open("GAME.SAV", O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(calls.pwrite(fd, "ab", 2, 3), 2);
    EXPECT_EQ(calls.close(fd), 0);
    EXPECT_EQ(told.paths, std::vector<std::string>{std::filesystem::canonical(path).string()});
    // A page that refuses the file fails the close, as a disk that fails the write does.
    told.answer = false;
    fd = calls.open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(calls.pwrite(fd, "c", 1, 0), 1);
    errno = 0;
    EXPECT_EQ(calls.close(fd), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(told.paths.size(), 2u);
}

TEST(WebFileCalls, AFileIsBroughtUpToDateBeforeItOpensADirectoryIsNot) {
    ironmarch::testing::TempTree tree;
    tree.write_file("GAME.SAV", "old");
    std::vector<std::string> opening;
    WebFileCalls calls([](const std::string&) { return true; },
                       [&](const std::string& path) {
                           opening.push_back(path);
                           // The page writes the folder's newer bytes over the copy.
                           tree.write_file(std::filesystem::path(path).filename(), "new");
                       });
    const std::string dir = std::filesystem::canonical(tree.root()).string();
    int fd = calls.open((dir + "/GAME.SAV").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char got[3] = {};
    EXPECT_EQ(calls.read(fd, got, 3), 3);
    EXPECT_EQ(std::string(got, 3), "new");
    EXPECT_EQ(calls.close(fd), 0);
    fd = calls.open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(calls.close(fd), 0);
    EXPECT_EQ(opening, std::vector<std::string>{dir + "/GAME.SAV"});
}

}  // namespace
}  // namespace ironmarch::web
