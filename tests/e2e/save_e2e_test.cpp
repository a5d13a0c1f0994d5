// Saving end to end: the backup beside a saved game and restoring from it, --no-backup, and
// the editor killed at every file call of its saves.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor_session.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
using namespace editor_screen;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

Bytes file(const EditorRun& run, const std::string& name) {
    return to_bytes(run.dir.read_file(name));
}

// Clicks soldier 0's left hand, which steps its item, and waits for the new caption.
void edit_left_hand(PtyTerminal& t) {
    const std::string before = t.text_at_utf8(kSlotCol[0] + 1, caption_row(0), 4);
    t.click(kSlotCol[0] + 2, caption_row(0));
    ASSERT_TRUE(t.wait_until([&] {
        return t.text_at_utf8(kSlotCol[0] + 1, caption_row(0), 4) != before;
    })) << t.screen_dump();
}

void select_file(PtyTerminal& t, const std::string& name) {
    t.click(2, file_list_row(t, from_utf8(name)).value_or(kFileTop));
    ASSERT_TRUE(t.wait_until([&] { return name_label(t) == from_utf8(name); })) << t.screen_dump();
}

TEST(SaveE2eTest, TheBackupHoldsTheOriginalAndCopyingItBackRestoresIt) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();
    const savegen::DemoSave river = savegen::river_save();
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {demo, river}));
    PtyTerminal& t = run.term;
    EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"DEMO.SAV", U"RIVER.SAV"}));

    ASSERT_NO_FATAL_FAILURE(load(t, demo));
    EXPECT_EQ(t.text_at(57, 0, 22), U"          [ DEMO.SAV ]") << t.screen_dump();
    ASSERT_NO_FATAL_FAILURE(edit_left_hand(t));
    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    ASSERT_TRUE(save_and_wait(t)) << t.screen_dump();
    const Bytes first = file(run, "DEMO.SAV");
    EXPECT_NE(first, demo.bytes);
    EXPECT_EQ(byte_diff(file(run, "DEMO.SAV~"), demo.bytes), "");
    // The listing never shows the backup.
    EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"DEMO.SAV", U"RIVER.SAV"}));

    // Loaded again from what this run wrote, edited and saved: the backup stays the original.
    ASSERT_NO_FATAL_FAILURE(load(t, {"DEMO.SAV", first}));
    ASSERT_NO_FATAL_FAILURE(edit_left_hand(t));
    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    ASSERT_TRUE(save_and_wait(t)) << t.screen_dump();
    EXPECT_NE(file(run, "DEMO.SAV"), first);
    EXPECT_EQ(byte_diff(file(run, "DEMO.SAV~"), demo.bytes), "");

    // A save into another file keeps that file's own backup.
    ASSERT_NO_FATAL_FAILURE(select_file(t, "RIVER.SAV"));
    ASSERT_TRUE(save_and_wait(t)) << t.screen_dump();
    EXPECT_NE(file(run, "RIVER.SAV"), river.bytes);
    EXPECT_EQ(byte_diff(file(run, "RIVER.SAV~"), river.bytes), "");
    EXPECT_EQ(byte_diff(file(run, "DEMO.SAV~"), demo.bytes), "");

    // Copied back, the backup is the original again, and loads as it did.
    fs::copy_file(run.dir.path() / "DEMO.SAV~", run.dir.path() / "DEMO.SAV",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(byte_diff(file(run, "DEMO.SAV"), demo.bytes), "");
    ASSERT_NO_FATAL_FAILURE(load(t, demo));
    EXPECT_EQ(t.text_at_utf8(kSlotCol[0] + 1, caption_row(0), 4), ".357");
}

TEST(SaveE2eTest, WithNoBackupNoFileIsAdded) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();
    run.write_save(demo);
    StartOptions options;
    options.working_directory = run.dir.path();
    run.term.start({IRONMARCH_EDITOR, "--no-backup"}, options);
    PtyTerminal& t = run.term;
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
    ASSERT_NO_FATAL_FAILURE(load(t, demo));
    ASSERT_NO_FATAL_FAILURE(edit_left_hand(t));
    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    ASSERT_TRUE(save_and_wait(t)) << t.screen_dump();
    EXPECT_NE(file(run, "DEMO.SAV"), demo.bytes);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"DEMO.SAV"});
}

// How far a run of the killed build got: every phase before the one it died in was done.
enum class Phase { Load, Save, LoadAgain, SaveAgain, Done };

const char* phase_name(Phase phase) {
    switch (phase) {
        case Phase::Load:
            return "first load";
        case Phase::Save:
            return "first save";
        case Phase::LoadAgain:
            return "second load";
        case Phase::SaveAgain:
            return "second save";
        case Phase::Done:
            return "done";
    }
    return "?";
}

struct KilledRun {
    Phase reached = Phase::Load;
    std::optional<int> status;              // the exit status when the program ended
    std::optional<Bytes> after_first_save;  // the file just after the first save showed done
    Bytes saved;
    std::optional<Bytes> backup;
};

// Loads DEMO.SAV, edits, saves, loads it again, edits and saves again in the build that
// raises SIGKILL at file call `kill_at` (0: never), and says how far it got.
KilledRun run_killed(long kill_at) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();
    run.write_save(demo);
    StartOptions options;
    options.working_directory = run.dir.path();
    options.env.emplace_back("IRONMARCH_KILL_AT_CALL", std::to_string(kill_at));
    PtyTerminal& t = run.term;
    t.start({IRONMARCH_EDITOR_KILLED}, options);
    KilledRun result;
    // Waits for the screen state or the end of the program.
    auto reach = [&](const std::function<bool()>& shown) {
        return t.wait_until([&] { return !t.running() || shown(); }) && t.running();
    };
    auto loaded = [&](const Bytes& bytes) { return day_line_shown(t, bytes); };
    auto save = [&] {
        t.mark();
        t.click(9, kSaveCaptionRow);
        return reach([&] {
            return t.output_since_mark().find("One moment..") != std::string_view::npos &&
                   save_caption(t) == kSaveCaptionSave;
        });
    };
    auto load_edit_menue = [&](const Bytes& bytes) {
        const auto row = file_list_row(t, U"DEMO.SAV");
        if (!row) return false;
        t.double_click(2, *row);
        if (!reach([&] { return loaded(bytes); })) return false;
        const std::string before = t.text_at_utf8(kSlotCol[0] + 1, caption_row(0), 4);
        t.click(kSlotCol[0] + 2, caption_row(0));
        if (!reach([&] { return t.text_at_utf8(kSlotCol[0] + 1, caption_row(0), 4) != before; }))
            return false;
        t.click(kMenueCol + 5, kBottomRow);
        return reach([&] { return file_screen_ready(t); });
    };

    if (reach([&] { return file_screen_ready(t); }) && load_edit_menue(demo.bytes)) {
        result.reached = Phase::Save;
        if (save()) {
            result.reached = Phase::LoadAgain;
            result.after_first_save = file(run, "DEMO.SAV");
            if (load_edit_menue(*result.after_first_save)) {
                result.reached = Phase::SaveAgain;
                if (save()) result.reached = Phase::Done;
            }
        }
    }
    if (!t.running()) result.status = t.exit_status();
    result.saved = file(run, "DEMO.SAV");
    if (fs::exists(run.dir.path() / "DEMO.SAV~")) result.backup = file(run, "DEMO.SAV~");
    return result;
}

TEST(SaveE2eKilledTest, KilledAtAnyCallOfASaveTheFileIsTheOldOrTheNewVersion) {
    const Bytes original = savegen::demo_save().bytes;
    const KilledRun clean = run_killed(0);
    ASSERT_EQ(clean.reached, Phase::Done);
    ASSERT_TRUE(clean.after_first_save.has_value());
    const Bytes first = *clean.after_first_save;  // the first save's version
    const Bytes second = clean.saved;             // the second save's
    ASSERT_NE(first, original);
    ASSERT_NE(second, first);
    ASSERT_EQ(clean.backup, original);

    // Calls killed in each phase; the run that gets through ends the loop.
    std::map<Phase, int> killed;
    bool through = false;
    for (long n = 1; n <= 80 && !through; ++n) {
        SCOPED_TRACE(::testing::Message() << "killed at call " << n);
        const KilledRun r = run_killed(n);
        if (r.reached == Phase::Done) {
            through = true;
            EXPECT_EQ(r.saved, second);
            break;
        }
        ASSERT_EQ(r.status, 128 + SIGKILL) << phase_name(r.reached);
        ++killed[r.reached];
        SCOPED_TRACE(phase_name(r.reached));
        switch (r.reached) {
            case Phase::Load:
                EXPECT_EQ(r.saved, original);
                EXPECT_FALSE(r.backup.has_value());
                break;
            case Phase::Save:
                // Wholly old or wholly new, never a mix; a backup is the old version whole.
                EXPECT_TRUE(r.saved == original || r.saved == first) << byte_diff(r.saved, first);
                if (r.backup) {
                    EXPECT_EQ(byte_diff(*r.backup, original), "");
                }
                break;
            case Phase::LoadAgain:
                EXPECT_EQ(r.saved, first);
                EXPECT_EQ(r.backup, original);
                break;
            case Phase::SaveAgain:
                EXPECT_TRUE(r.saved == first || r.saved == second) << byte_diff(r.saved, second);
                EXPECT_EQ(r.backup, original);
                break;
            case Phase::Done:
                break;
        }
    }
    EXPECT_TRUE(through) << "no run got through";
    // Every call was hit once: the loads' look for a journal, open, fstat, read and close;
    // the first save's twenty with its lock, backup and journal, the second's fourteen.
    EXPECT_EQ(killed[Phase::Load], 5);
    EXPECT_EQ(killed[Phase::Save], 20);
    EXPECT_EQ(killed[Phase::LoadAgain], 5);
    EXPECT_EQ(killed[Phase::SaveAgain], 14);
}

}  // namespace
}  // namespace ironmarch::e2e
