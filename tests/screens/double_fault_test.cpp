// Saves that fail and whose undo fails too: the message says so, and a later save never
// puts this run's output into the backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "support/faulty_file_calls.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using model::FileCall;
using testing::read_bytes;
using testing::ScreenHarness;
using testing::TempTree;
using testing::write_bytes;
using Bytes = std::vector<std::uint8_t>;

// The number (from 1) of the last call of a kind in log.
int last_call(const std::vector<FileCall>& log, FileCall kind) {
    const auto at = std::find(log.rbegin(), log.rend(), kind);
    return at == log.rend() ? 0 : static_cast<int>(log.rend() - at);
}

// The two faults of one case: the last call of a kind in a clean save (the span's write, its
// sync, the file's close) and the call that many calls after it in the failing one.
struct DoubleFault {
    const char* what;
    FileCall first;
    int first_err;
    int second_after;
    int second_err;
};

const DoubleFault kCases[] = {
    {"the write fails, then the rollback's write", FileCall::Pwrite, EIO, 1, EIO},
    {"the stamp after the write fails, then the rollback's write", FileCall::Fstat, EIO, 1, EIO},
    {"the close fails, then the reopen", FileCall::Close, EIO, 1, EACCES},
};

class DoubleFaultTest : public ::testing::Test {
  protected:
    void SetUp() override { tree.dir("start"); }
    std::string path() const { return tree.path("start/TEAM.SAV"); }

    // Loads TEAM.SAV, steps soldier 0's left hand `edits` times, and goes back to the file
    // screen.
    static void load_edit(ScreenHarness& s, int edits) {
        s.double_click_file("TEAM.SAV");
        for (int k = 0; k < edits; ++k) s.click(*s.program.editor.item_buttons[0]);
        s.click(*s.program.editor.menu_field);
    }
    static void save(ScreenHarness& s) { s.click(s.program.file.save_button); }
    // Up to the failing save: a first save of the file, or a save after one that went well.
    static void before_failing_save(ScreenHarness& s, bool first_save) {
        if (!first_save) {
            load_edit(s, 0);
            save(s);
        }
        load_edit(s, 1);
    }

    // Whether the message box shows text in one of its rows.
    static bool box_shows(ScreenHarness& s, const std::u32string& text) {
        for (int row = 15; row < 35; ++row)
            if (s.backend.last.row_text(row).find(text) != std::u32string::npos) return true;
        return false;
    }

    TempTree tree;
    const Bytes original = testing::team_file();
};

TEST_F(DoubleFaultTest, AFailedUndoIsToldAndARetryKeepsTheOriginal) {
    for (bool first_save : {true, false}) {
        for (const DoubleFault& c : kCases) {
            SCOPED_TRACE(::testing::Message()
                         << c.what << (first_save ? ", the first save" : ", a later save"));
            write_bytes(path(), original);
            std::filesystem::remove(path() + "~");
            // A clean run tells where the failing save's calls begin.
            model::FaultyFileCalls probe;
            {
                ScreenHarness s(tree, "/proc/self/mounts", probe);
                before_failing_save(s, first_save);
                save(s);
            }
            write_bytes(path(), original);
            std::filesystem::remove(path() + "~");

            model::FaultyFileCalls calls;
            const int first = last_call(probe.log(), c.first);
            calls.fail_call(first, c.first_err);
            calls.also_fail_call(first + c.second_after, c.second_err);
            ScreenHarness s(tree, "/proc/self/mounts", calls);
            bool told = false;
            s.backend.on_wait = [&] {
                if (!s.kit.message_box_up()) return;
                told = box_shows(s, U"Can't Save datas!") &&
                       box_shows(s, U"The saved game may hold the new team.");
                s.queued.key(forms::Key::Enter);
                s.backend.on_wait = nullptr;
            };
            before_failing_save(s, first_save);
            const Bytes before = read_bytes(path());
            save(s);
            EXPECT_TRUE(calls.fault_hit());
            EXPECT_TRUE(told);
            EXPECT_EQ(s.program.file.save_button.caption(), U"One moment..");
            EXPECT_EQ(calls.open_descriptors(), 0u);

            // The retry goes through; the backup still holds the version before this run.
            s.expect_message();
            save(s);
            EXPECT_EQ(s.message, U"");
            EXPECT_EQ(s.program.file.save_button.caption(), U"Save");
            EXPECT_EQ(read_bytes(path() + "~"), original);
            EXPECT_NE(read_bytes(path()), before);
            EXPECT_FALSE(std::filesystem::exists(path() + "~journal"));
        }
    }
}

}  // namespace
}  // namespace ironmarch::screens
