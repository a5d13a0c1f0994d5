// A saved game that another program changed in place behind the editor's back, its
// modification time set back afterwards: the next save still keeps that version as the
// backup, told by the change time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor_session.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
using namespace editor_screen;
using Bytes = std::vector<std::uint8_t>;

// Changes one byte of the file in place, as another program would, and puts its
// modification time back as it was.
void change_byte_keeping_mtime(const std::string& path, off_t at, std::uint8_t value) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, &value, 1, at), 1);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(after.st_size, before.st_size);
}

TEST(SaveStampE2eTest, AChangeThatKeepsItsModificationTimeIsStillBackedUp) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();
    run.write_save(demo);
    run.start();
    PtyTerminal& t = run.term;
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
    ASSERT_NO_FATAL_FAILURE(load(t, demo));
    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    ASSERT_TRUE(save_and_wait(t)) << t.screen_dump();
    const std::string path = (run.dir.path() / "DEMO.SAV").string();
    EXPECT_EQ(byte_diff(to_bytes(run.dir.read_file("DEMO.SAV~")), demo.bytes), "");

    // A byte the editor never writes: the day, in the header.
    Bytes changed = to_bytes(run.dir.read_file("DEMO.SAV"));
    changed[2] = static_cast<std::uint8_t>(changed[2] ^ 0x5A);
    ASSERT_NO_FATAL_FAILURE(change_byte_keeping_mtime(path, 2, changed[2]));

    ASSERT_TRUE(save_and_wait(t)) << t.screen_dump();
    EXPECT_EQ(byte_diff(to_bytes(run.dir.read_file("DEMO.SAV~")), changed), "");
    EXPECT_EQ(to_bytes(run.dir.read_file("DEMO.SAV"))[2], changed[2]);  // kept by the save
}

}  // namespace
}  // namespace ironmarch::e2e
