// Files that vanish, change into something else, cannot be read or refuse writing, and every
// fault of the file layer: each ends in its message, the file as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "load_save_fixture.h"
#include "savegen.h"
#include "screen_harness.h"
#include "support/faulty_file_calls.h"

namespace ironmarch::screens {
namespace {

using testing::read_bytes;
using testing::ScreenHarness;
using testing::write_bytes;

TEST_F(LoadSaveTest, AFileThatVanishedOrChangedIntoSomethingElseIsNeverCreatedOrWritten) {
    write_bytes(tree.path("start/SPARE.SAV"), original);
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    s.click_file("SPARE.SAV");
    std::filesystem::remove(tree.path("start/SPARE.SAV"));
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_FALSE(std::filesystem::exists(tree.path("start/SPARE.SAV")));
    // Now a directory stands under that name.
    std::filesystem::create_directory(tree.path("start/SPARE.SAV"));
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_TRUE(std::filesystem::is_directory(tree.path("start/SPARE.SAV")));
    EXPECT_EQ(s.backend.beeps, 2);
}

TEST_F(LoadSaveTest, AFileThatCannotBeReadGivesTheMessageAndKeepsTheTeamLoadedBefore) {
    tree.file("start/GONE.SAV", "x");
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    std::filesystem::remove(tree.path("start/GONE.SAV"));
    s.expect_message();
    s.double_click_file("GONE.SAV");
    EXPECT_EQ(s.message, kCantRead);
    EXPECT_EQ(s.backend.beeps, 1);
    EXPECT_EQ(s.kit.top(), &s.program.file.form);
    // The earlier team is whole: saving it now writes the same bytes as before.
    EXPECT_EQ(s.program.team->names[0], U"kira");
    EXPECT_EQ(s.program.editor.item_buttons[0]->caption(), U".357");
}

TEST_F(LoadSaveTest, EveryFaultOfTheFileLayerEndsInItsMessage) {
    for (bool saving : {false, true}) {
        // Loading once more before a save, so both start from the same calls.
        auto run = [&](ScreenHarness& s) {
            if (saving) {
                s.double_click_file("TEAM.SAV");
                s.click(*s.program.editor.menu_field);
                s.click(s.program.file.save_button);
            } else {
                s.double_click_file("TEAM.SAV");
            }
        };
        // A clean run tells which calls the operation makes.
        model::FaultyFileCalls probe;
        {
            ScreenHarness s(tree, "/proc/self/mounts", probe);
            run(s);
            ASSERT_EQ(s.backend.beeps, 0);
        }
        write_bytes(tree.path("start/TEAM.SAV"), original);
        std::filesystem::remove(tree.path("start/TEAM.SAV~"));
        std::size_t first = saving ? 6 : 1;  // a save's calls follow the five of its load
        for (std::size_t n = first; n <= probe.log().size(); ++n) {
            model::FileCall call = probe.log()[n - 1];
            // The look for stale temporary files is a clean-up only: the save goes on.
            if (call == model::FileCall::List) continue;
            bool transfers = call == model::FileCall::Read || call == model::FileCall::Pread ||
                             call == model::FileCall::Pwrite;
            for (bool shorten : {false, true}) {
                if (shorten && !transfers) continue;
                write_bytes(tree.path("start/TEAM.SAV"), original);
                model::FaultyFileCalls calls;
                if (shorten)
                    calls.shorten_call(static_cast<int>(n));
                else
                    calls.fail_call(static_cast<int>(n), EIO);
                ScreenHarness s(tree, "/proc/self/mounts", calls);
                s.expect_message();
                run(s);
                std::string what = std::string(saving ? "save, " : "load, ") +
                                   std::string(model::file_call_name(call)) + " call " +
                                   std::to_string(n) + (shorten ? " short" : " EIO");
                EXPECT_TRUE(calls.fault_hit()) << what;
                EXPECT_EQ(s.message, saving ? kCantSave : kCantRead) << what;
                EXPECT_EQ(s.backend.beeps, 1) << what;
                EXPECT_EQ(calls.open_descriptors(), 0u) << what;
                if (!saving) {
                    EXPECT_EQ(s.kit.top(), &s.program.file.form) << what;
                } else {
                    // A failed save leaves every byte as it was, and no temporary file.
                    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original) << what;
                    for (const auto& entry :
                         std::filesystem::directory_iterator(tree.path("start"))) {
                        const std::string name = entry.path().filename().string();
                        EXPECT_TRUE(name == "TEAM.SAV" || name == "TEAM.SAV~") << what << name;
                    }
                }
                std::filesystem::remove(tree.path("start/TEAM.SAV~"));
            }
        }
    }
}

// Refuses to open any file for writing, as the system does for a read-only file; root may
// write any file, so this runs as root as well.
class ReadOnlyFiles : public model::FileCalls {
  public:
    int open(const char* path, int flags) override {
        if ((flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return FileCalls::open(path, flags);
    }
};

TEST_F(LoadSaveTest, AReadOnlyFileLoadsButRefusesTheSave) {
    ReadOnlyFiles read_only;
    ScreenHarness s(tree, "/proc/self/mounts", read_only);
    s.double_click_file("TEAM.SAV");
    ASSERT_EQ(s.kit.top(), &s.program.editor.form);
    s.click(*s.program.editor.menu_field);
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
    EXPECT_FALSE(std::filesystem::exists(tree.path("start/TEAM.SAV~")));

    if (::geteuid() == 0) return;  // root writes it anyway
    ::chmod(tree.path("start/TEAM.SAV").c_str(), 0444);
    ScreenHarness real(tree);
    expect_save_refused(real);
}

}  // namespace
}  // namespace ironmarch::screens
