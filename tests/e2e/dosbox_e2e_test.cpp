// DOSBox's drives, end to end: a home whose DOSBox configuration mounts C: on a folder shows
// C: in the drive list, and a saved game in that folder loads.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include "editor_session.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;

// The row of the open drive list that shows this text at its start, if any.
std::optional<int> drive_row(const PtyTerminal& t, const std::string& text) {
    for (int row = kDriveRow + 1; row < kDriveRow + 14; ++row)
        if (t.text_at_utf8(kListCol, row, static_cast<int>(text.size())) == text) return row;
    return std::nullopt;
}

TEST(DosboxE2eTest, TheDriveThatDosboxMountsShowsAndItsSavedGamesLoad) {
    EditorRun run;
    const savegen::DemoSave save = savegen::demo_save();
    run.dir.dir("home/.config/dosbox");
    run.dir.file("home/.config/dosbox/dosbox-staging.conf",
                 "[sdl]\nfullscreen = false\n\n[autoexec]\n# Lines in this section run at start.\n"
                 "mount c \"~/dos games\"\nimgmount d ~/cd.iso -t iso\n");
    run.dir.dir("home/dos games");
    run.dir.file("home/dos games/" + save.file_name,
                 std::string(save.bytes.begin(), save.bytes.end()));
    StartOptions options;
    options.env = {{"HOME", run.dir.path("home")}, {"XDG_CONFIG_HOME", std::nullopt}};
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {}, options));
    PtyTerminal& t = run.term;
    EXPECT_EQ(file_list_names(t), std::vector<std::u32string>{});
    t.click(kListCol + 2, kDriveRow);
    ASSERT_TRUE(t.wait_until([&] { return drive_row(t, "C: ~/dos games").has_value(); }))
        << t.screen_dump();
    EXPECT_FALSE(drive_row(t, "D:")) << t.screen_dump();
    t.click(kListCol + 2, *drive_row(t, "C: ~/dos games"));
    ASSERT_TRUE(t.wait_until([&] {
        return t.text_at_utf8(kListCol, kDriveRow, 17) == "C: ~/dos games   " &&
               file_list_row(t, U"DEMO.SAV").has_value();
    })) << t.screen_dump();
    ASSERT_NO_FATAL_FAILURE(load(t, save));
    t.send_signal(SIGTERM);
    EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
}

}  // namespace
}  // namespace ironmarch::e2e
