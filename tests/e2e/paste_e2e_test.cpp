// A bracketed paste whose end marker never comes, end to end: after a short pause the editor
// listens again, and a click on QUIT ends it. One that trickles in, as over a slow link, is
// text to its end however long it takes, as long as no pause between its bytes is that long.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
using namespace editor_screen;
using Clock = std::chrono::steady_clock;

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

TEST(PasteE2eTest, APasteThatTricklesInIsTextToItsEnd) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {demo}));
    PtyTerminal& t = run.term;
    ASSERT_NO_FATAL_FAILURE(load(t, demo));
    t.click(kNameBoxCol, name_row(1));  // the cursor to the start of soldier 1's name
    ASSERT_TRUE(t.wait_until([&] { return t.cursor() == Position{kNameBoxCol, name_row(1)}; }));
    const Snapshot before = snapshot(t);
    // Each piece comes well within the pause after the one before, the last long after the
    // pause from the paste's start. As keys, Tab would move the focus and the digits jump
    // items.
    const std::string pieces[] = {"\x1b[200~Q", "\t1", "\t2", "\t3", "\x1b[201~"};
    for (const std::string& piece : pieces) {
        t.send(piece);
        const auto next = Clock::now() + std::chrono::milliseconds(120);
        while (Clock::now() < next)
            t.pump(std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()));
    }
    ASSERT_TRUE(t.wait_until([&] { return t.text_at(kNameBoxCol, name_row(1), 4) == U"Q123"; }))
        << t.screen_dump();
    EXPECT_EQ(t.cursor(), (Position{kNameBoxCol + 4, name_row(1)}));
    // Nothing but the name box and the title's mark of an unsaved edit changed.
    Snapshot before_rest = before, after_rest = snapshot(t);
    for (int col = kNameBoxCol; col < kNameBoxCol + kNameBoxWidth; ++col)
        before_rest[name_row(1) * 80 + col] = after_rest[name_row(1) * 80 + col] = {};
    for (int col = 57; col < 80; ++col) before_rest[col] = after_rest[col] = {};
    EXPECT_EQ(snapshot_diff(before_rest, after_rest, 80), "");
}

}  // namespace
}  // namespace ironmarch::e2e
