// The SAVE button's caption when a save fails: "One moment.." once the file was open, the
// caption it had when the open itself failed.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "screen_harness.h"
#include "support/faulty_file_calls.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using testing::ScreenHarness;
using testing::TempTree;

TEST(SaveCaptionTest, AFailedOpenKeepsTheCaptionAndALaterFailureShowsOneMoment) {
    struct Case {
        const char* what;
        bool saved_before;    // a save went through first: the caption is "Save"
        int call_after_open;  // the save's call that fails, counted from its open (0)
        std::u32string caption;
    };
    const Case cases[] = {
        {"the open fails, nothing saved yet", false, 0, U"SAVE"},
        {"the open fails after a save", true, 0, U"Save"},
        {"the check that it is a regular file fails", false, 1, U"SAVE"},
        {"its directory cannot be opened", false, 2, U"One moment.."},
        {"a read fails", true, 4, U"One moment.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        testing::write_bytes(tree.dir("start") + "/TEAM.SAV", testing::team_file());
        model::FaultyFileCalls calls;
        ScreenHarness s(tree, "/proc/self/mounts", calls);
        s.double_click_file("TEAM.SAV");
        s.click(*s.program.editor.menu_field);
        if (c.saved_before) {
            s.click(s.program.file.save_button);
            ASSERT_EQ(s.program.file.save_button.caption(), U"Save");
        }
        const int open = static_cast<int>(calls.log().size()) + 1;
        calls.fail_call(open + c.call_after_open, EIO);
        s.expect_message();
        s.click(s.program.file.save_button);
        EXPECT_TRUE(calls.fault_hit());
        EXPECT_EQ(s.message, kCantSave);
        EXPECT_EQ(s.program.file.save_button.caption(), c.caption);
    }
}

}  // namespace
}  // namespace ironmarch::screens
