// A bracketed paste whose end marker never comes, end to end: after a short pause the editor
// listens again, and a click on QUIT ends it.
#include <gtest/gtest.h>

#include <string>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;

TEST(PasteE2eTest, AnUnfinishedPasteEndsAndAClickOnQuitStillQuits) {
    EditorRun run;
    run.write_save(savegen::demo_save());
    run.start();
    PtyTerminal& t = run.term;
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
    t.send("\x1b[200~some text without its end");
    // A click within the paste's pause is pasted text; one after it is a click again. Each
    // wait for the end is longer than the pause, so the next click comes after one.
    bool ended = false;
    for (int attempt = 0; attempt < 4 && !ended; ++attempt) {
        t.click(kQuitCol + 3, kQuitCaptionRow);
        ended = t.wait_exit(std::chrono::milliseconds(600)).has_value();
    }
    ASSERT_TRUE(ended) << t.screen_dump();
    EXPECT_EQ(t.exit_status(), 0);
}

}  // namespace
}  // namespace ironmarch::e2e
