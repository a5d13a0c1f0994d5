// The backup kept beside a saved game before a save writes into it, and no write without it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "load_save_fixture.h"
#include "savegen.h"
#include "screen_harness.h"
#include "support/faulty_file_calls.h"

namespace ironmarch::screens {
namespace {

using savegen::SaveBuilder;
using testing::read_bytes;
using testing::ScreenHarness;
using testing::write_bytes;

// The backups a run makes. Each case is a fresh run on TEAM.SAV loaded, with steps between
// its saves, and what TEAM.SAV~ holds at the end.
TEST_F(LoadSaveTest, ABackupKeepsTheLastVersionThisRunDidNotWrite) {
    const Bytes foreign = SaveBuilder::random(24576, 41).bytes();
    const Bytes earlier_backup = {'o', 'l', 'd'};
    enum class Step { Save, OtherProgramWrites, Reload };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool backups;
        std::optional<Bytes> backup;  // none: no backup file
        std::optional<Bytes> saved;   // what TEAM.SAV holds at the end; none: another team
    };
    const Bytes ours = team_saved_over(original);
    const Case cases[] = {
        {"first save", {Step::Save}, true, original, ours},
        {"second save keeps the first backup", {Step::Save, Step::Save}, true, original, ours},
        {"changed by another program between two saves",
         {Step::Save, Step::OtherProgramWrites, Step::Save},
         true,
         foreign,
         team_saved_over(foreign)},
        {"changed before the first save",
         {Step::OtherProgramWrites, Step::Save},
         true,
         foreign,
         team_saved_over(foreign)},
        {"loaded again unchanged", {Step::Save, Step::Reload, Step::Save}, true, original, ours},
        {"changed, then loaded again",
         {Step::Save, Step::OtherProgramWrites, Step::Reload, Step::Save},
         true,
         foreign,
         std::nullopt},
        {"--no-backup", {Step::Save, Step::Save}, false, std::nullopt, ours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(tree.path("start/TEAM.SAV"), original);
        std::filesystem::remove(tree.path("start/TEAM.SAV~"));
        ScreenHarness s(tree, "/proc/self/mounts", model::posix_file_calls(),
                        ProgramOptions{c.backups});
        s.double_click_file("TEAM.SAV");
        s.click(5, 49);
        for (Step step : c.steps) {
            switch (step) {
                case Step::Save:
                    s.click(5, 43);
                    break;
                case Step::OtherProgramWrites:
                    write_bytes(tree.path("start/TEAM.SAV"), foreign);
                    break;
                case Step::Reload:
                    s.double_click_file("TEAM.SAV");
                    s.click(5, 49);
                    break;
            }
        }
        EXPECT_EQ(s.backend.beeps, 0);
        if (c.saved) {
            EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), *c.saved);
        } else {
            EXPECT_NE(read_bytes(tree.path("start/TEAM.SAV")), foreign);  // it was written
        }
        ASSERT_EQ(std::filesystem::exists(tree.path("start/TEAM.SAV~")), c.backup.has_value());
        if (c.backup) {
            EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV~")), *c.backup);
        }
    }

    // A backup from an earlier run is replaced at this run's first save.
    write_bytes(tree.path("start/TEAM.SAV"), original);
    write_bytes(tree.path("start/TEAM.SAV~"), earlier_backup);
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(5, 49);
    s.click(5, 43);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV~")), original);
}

TEST_F(LoadSaveTest, NoBackupNoWrite) {
    // What stands in the backup's place, and whether the run can write the directory.
    struct Case {
        const char* what;
        std::function<void(const std::string& backup)> make;
    };
    const std::string target = tree.path("start/ELSEWHERE");
    const Case cases[] = {
        {"a directory", [](const std::string& b) { std::filesystem::create_directory(b); }},
        {"a FIFO", [](const std::string& b) { ASSERT_EQ(::mkfifo(b.c_str(), 0600), 0); }},
        {"a symbolic link",
         [&](const std::string& b) {
             write_bytes(target, {7});
             std::filesystem::create_symlink(target, b);
         }},
    };
    const std::string backup = tree.path("start/TEAM.SAV~");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(tree.path("start/TEAM.SAV"), original);
        c.make(backup);
        const auto type = std::filesystem::symlink_status(backup).type();
        ScreenHarness s(tree);
        expect_save_refused(s);
        EXPECT_EQ(std::filesystem::symlink_status(backup).type(), type);
        std::filesystem::remove_all(backup);
        std::filesystem::remove(target);
    }
    // An unwritable directory, injected so that it holds for root too.
    model::FaultyFileCalls calls;
    {
        model::FaultyFileCalls probe;
        ScreenHarness s(tree, "/proc/self/mounts", probe);
        s.double_click_file("TEAM.SAV");
        s.click(5, 49);
        s.click(5, 43);
        const auto& log = probe.log();
        // The temporary file's openat: the last before the rename.
        const auto rename = std::find(log.begin(), log.end(), model::FileCall::Renameat);
        const auto openat =
            std::find(std::make_reverse_iterator(rename), log.rend(), model::FileCall::Openat)
                .base() -
            1;
        ASSERT_NE(openat, log.end());
        calls.fail_call(static_cast<int>(openat - log.begin()) + 1, EACCES);
    }
    write_bytes(tree.path("start/TEAM.SAV"), original);
    std::filesystem::remove(backup);
    ScreenHarness s(tree, "/proc/self/mounts", calls);
    expect_save_refused(s);
    EXPECT_TRUE(calls.fault_hit());
    EXPECT_FALSE(std::filesystem::exists(backup));
    // With --no-backup the same save goes through.
    ScreenHarness plain(tree, "/proc/self/mounts", model::posix_file_calls(),
                        ProgramOptions{false});
    plain.double_click_file("TEAM.SAV");
    plain.click(5, 49);
    plain.click(5, 43);
    EXPECT_EQ(plain.backend.beeps, 0);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), team_saved_over(original));
}

}  // namespace
}  // namespace ironmarch::screens
