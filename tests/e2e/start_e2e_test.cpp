// Starting the built editor with a file or a directory on the command line, end to end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "editor_session.h"
#include "savegen.h"
#include "support/test_case.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
namespace fs = std::filesystem;

// The editor started in the run's directory with one argument.
void start_with(EditorRun& run, const std::string& argument) {
    StartOptions options;
    options.working_directory = run.dir.path();
    run.term.start({IRONMARCH_EDITOR, argument}, options);
}

// The file list's row of a name shows selected: the colours turned round, black behind.
bool selected_in_file_list(const PtyTerminal& t, std::u32string_view name) {
    const auto row = file_list_row(t, name);
    return row && t.cell(kListCol, *row).bg == palette(pc::kBlack);
}

// A test directory "saves" beside the working directory's own saved game, so that a start
// that ignored its argument would show something else.
struct TwoFolders : EditorRun {
    TwoFolders() {
        write_save(savegen::river_save());
        fs::create_directory(dir / "saves");
        const auto demo = savegen::demo_save();
        savegen::write_file(dir / "saves" / demo.file_name, demo.bytes);
        savegen::write_file(dir / "saves" / "OTHER.SAV", savegen::short_save().bytes);
    }
    fs::path saves() const { return canonical_dir() / "saves"; }
};

TEST(StartE2eTest, AFileLoadsOntoTheEditorScreenAsADoubleClickWould) {
    for (const std::string argument : {"saves/DEMO.SAV", "SAVES_ABSOLUTE"}) {
        TwoFolders run;
        start_with(run,
                   argument == "SAVES_ABSOLUTE" ? (run.saves() / "DEMO.SAV").string() : argument);
        PtyTerminal& t = run.term;
        ASSERT_TRUE(t.wait_until([&] { return day_line_shown(t, savegen::demo_save().bytes); }))
            << argument << "\n"
            << t.screen_dump();
        EXPECT_EQ(t.bell_count(), 0);

        // Underneath, the lists stand on the file's directory with the file selected and its
        // name in the label, as after a double click there.
        click_menue(t);
        EXPECT_TRUE(dir_list_shows(t, expected_dir_lines(run.saves(), {}))) << t.screen_dump();
        EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"DEMO.SAV", U"OTHER.SAV"}));
        EXPECT_TRUE(selected_in_file_list(t, U"DEMO.SAV")) << t.screen_dump();
        EXPECT_FALSE(selected_in_file_list(t, U"OTHER.SAV"));
        EXPECT_EQ(name_label(t), U"DEMO.SAV");

        // The lists work on from there: another file of the folder loads by a double click.
        load(t, savegen::DemoSave{"OTHER.SAV", savegen::short_save().bytes});
    }
}

// The way most users start it: a saved game in the current directory, or one reached through
// a detour that names the same directory.
TEST(StartE2eTest, AFileInTheWorkingDirectoryLoads) {
    for (const std::string argument : {"RIVER.SAV", "./saves/../RIVER.SAV"}) {
        TwoFolders run;
        start_with(run, argument);
        PtyTerminal& t = run.term;
        ASSERT_TRUE(t.wait_until([&] { return day_line_shown(t, savegen::river_save().bytes); }))
            << argument << "\n"
            << t.screen_dump();
        click_menue(t);
        EXPECT_TRUE(dir_list_shows(t, expected_dir_lines(run.canonical_dir(), {"saves"})))
            << argument << "\n"
            << t.screen_dump();
        EXPECT_TRUE(selected_in_file_list(t, U"RIVER.SAV")) << argument;
        EXPECT_EQ(name_label(t), U"RIVER.SAV");
    }
}

TEST(StartE2eTest, ADirectoryStartsTheFileScreenThere) {
    TwoFolders run;
    start_with(run, "saves/");
    PtyTerminal& t = run.term;
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
    EXPECT_TRUE(dir_list_shows(t, expected_dir_lines(run.saves(), {}))) << t.screen_dump();
    EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"DEMO.SAV", U"OTHER.SAV"}));
    EXPECT_FALSE(selected_in_file_list(t, U"DEMO.SAV"));
    EXPECT_EQ(name_label(t), U"");
    EXPECT_EQ(t.bell_count(), 0);
}

// What cannot be loaded leaves the file screen up with the loading message; the lists show the
// directory the name points into when there is one, else the working directory.
TEST(StartE2eTest, WhatCannotBeLoadedLeavesTheFileScreenWithTheMessage) {
    // The argument, and whether the lists show "saves" (else the working directory).
    const ironmarch::testing::TestCase<std::string, bool> cases[] = {
        {"saves/MISSING.SAV", true},
        {"saves/PIPE.SAV", true},   // a FIFO: never opened, so nothing waits for a writer
        {"saves/notes.txt", true},  // not a saved game by its name
        {"nowhere/DEMO.SAV", false},
    };
    for (const auto& c : cases) {
        TwoFolders run;
        ASSERT_EQ(::mkfifo((run.dir / "saves" / "PIPE.SAV").c_str(), 0600), 0);
        run.dir.write_file("saves/notes.txt", "x");
        start_with(run, c.in);
        PtyTerminal& t = run.term;
        ASSERT_TRUE(t.wait_until([&] {
            return find_message_box(t, "Can't read data!").has_value();
        })) << c.in
            << "\n"
            << t.screen_dump();
        EXPECT_EQ(t.bell_count(), 1) << c.in;
        t.send(keys::kEnter);
        ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t) && !t.contains("Can't"); }))
            << c.in << "\n"
            << t.screen_dump();
        if (c.out) {
            EXPECT_TRUE(dir_list_shows(t, expected_dir_lines(run.saves(), {}))) << c.in;
            EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"DEMO.SAV", U"OTHER.SAV"}));
        } else {
            EXPECT_TRUE(dir_list_shows(t, expected_dir_lines(run.canonical_dir(), {"saves"})))
                << c.in << "\n"
                << t.screen_dump();
            EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"RIVER.SAV"}));
        }
        EXPECT_EQ(name_label(t), U"") << c.in;
    }
}

}  // namespace
}  // namespace ironmarch::e2e
