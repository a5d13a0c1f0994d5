// The built editor's first screen, end to end: the file screen with its help text, the focus
// order, the mouse on the lists, file names that hold control characters, leaving by QUIT, and
// a terminal too small to start in. The signals that end the editor are in signals_e2e_test.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "editor_session.h"
#include "support/test_case.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
namespace fs = std::filesystem;

// Every cell of the rectangle whose character is not blank has this foreground; every cell has
// this background. Empty when so, else the first cell that differs.
std::string colour_mismatch(const PtyTerminal& t, int col, int row, int width, int height, int fg,
                            int bg) {
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c) {
            const Cell cell = t.cell(c, r);
            if (cell.bg != bg || (cell.ch != U' ' && cell.fg != fg))
                return "cell " + std::to_string(c) + "," + std::to_string(r) + " \"" +
                       to_utf8(cell.chars) + "\" is " + std::to_string(cell.fg) + " on " +
                       std::to_string(cell.bg);
        }
    return {};
}

// The row of the directory list that shows the directory the editor is in.
int current_dir_row(const EditorRun& run) {
    return kDirTop + static_cast<int>(expected_dir_lines(run.canonical_dir(), {}).size()) - 1;
}

TEST(FileScreenE2eTest, StartShowsTheFileScreenWithTheWholeHelpText) {
    EditorRun run;
    for (const char* name : {"b.sav", "C.Sav", "notes.txt", ".hidden.SAV"})
        run.dir.write_file(name, "x");
    fs::create_directory(run.dir / "maps");
    // All 48 rows of the help panel, each against the editor's own help text.
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {savegen::demo_save()}));
    const PtyTerminal& t = run.term;
    EXPECT_TRUE(t.altscreen());
    EXPECT_EQ(t.mouse_mode(), MouseMode::kClick);

    // A few rows against a copy of their own, so that a changed help text shows here too.
    const auto help_row = [&](int row) { return t.text_at(kHelpCol, row, kHelpWidth); };
    EXPECT_EQ(help_row(1), padded(U"", kHelpWidth));
    EXPECT_EQ(help_row(3), std::u32string(kHelpWidth, U'-'));
    EXPECT_EQ(help_row(4), padded(U"- Choose a saved game and click on it twice.", kHelpWidth));
    EXPECT_EQ(help_row(16),
              padded(U"  but the field LEFT of his name) and all points", kHelpWidth));
    EXPECT_EQ(help_row(33), padded(U"- Click on [-- MENUE --] to go to this screen.", kHelpWidth));
    EXPECT_EQ(help_row(38), std::u32string(kHelpWidth, U'-'));
    EXPECT_EQ(help_row(40),
              padded(U"- ATTENTION: The red-coloured items will be lost", kHelpWidth));
    // Yellow on red, in a single frame of 52 x 50.
    EXPECT_EQ(colour_mismatch(t, kHelpCol, 1, kHelpWidth, kHelpRows, palette(pc::kYellow),
                              palette(pc::kRed)),
              "");
    EXPECT_EQ(t.text_at(20, 0, 52), U"┌" + std::u32string(50, U'─') + U"┐");
    for (int row = 1; row <= kHelpRows; ++row) {
        EXPECT_EQ(t.cell(20, row).ch, U'│') << row;
        EXPECT_EQ(t.cell(71, row).ch, U'│') << row;
    }
    EXPECT_EQ(t.cell(20, 49).ch, U'└');
    EXPECT_EQ(t.cell(71, 49).ch, U'┘');

    // The controls on the left: the drive, the path down to here and its subdirectory, the
    // saved games sorted without regard to case, SAVE with the focus, the empty name label in
    // light red with a double border; QUIT at the top right.
    EXPECT_EQ(t.text_at_utf8(kListCol, kDriveRow, kListWidth), "/" + std::string(16, ' ') + "▼");
    EXPECT_TRUE(dir_list_shows(t, expected_dir_lines(run.canonical_dir(), {"maps"})))
        << t.screen_dump();
    EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"b.sav", U"C.Sav", U"DEMO.SAV"}));
    EXPECT_EQ(t.text_at_utf8(kListCol, kSaveCaptionRow, kListWidth), "►      SAVE      ◄");
    EXPECT_EQ(t.cell(8, kSaveCaptionRow).fg, palette(pc::kBrightWhite));
    EXPECT_EQ(t.text_at_utf8(kQuitCol, kQuitCaptionRow, kQuitWidth), "  QUIT  ");
    EXPECT_EQ(t.text_at_utf8(kListCol, kNameTop, kListWidth), "╔════════════════╗");
    EXPECT_EQ(t.text_at_utf8(kListCol, kNameRow, kListWidth), "║                ║");
    EXPECT_EQ(t.text_at_utf8(kListCol, kNameTop + 2, kListWidth), "╚════════════════╝");
    EXPECT_EQ(colour_mismatch(t, kListCol, kNameTop, kListWidth, 3, palette(pc::kLightRed),
                              palette(pc::kRed)),
              "");

    // Red everywhere but the directory list's selected line (red on black without the
    // focus): neither the editor's green panels nor the explain screen show, nor their texts.
    const int selected = current_dir_row(run);
    EXPECT_EQ(colour_mismatch(t, kListCol, selected, kListWidth, 1, palette(pc::kRed),
                              palette(pc::kBlack)),
              "");
    for (int row = 0; row < t.rows(); ++row)
        for (int col = 0; col < t.cols(); ++col) {
            if (row == selected && col >= kListCol && col < kListCol + kListWidth) continue;
            ASSERT_EQ(t.cell(col, row).bg, palette(pc::kRed)) << col << "," << row;
        }
    EXPECT_FALSE(t.contains("[--------- MENUE ---------]"));
    EXPECT_FALSE(t.contains("EXPLAIN --------]"));
    EXPECT_FALSE(t.contains("Day:"));
}

// Which controls show the focus: SAVE and QUIT by their markers, the drive list lit, the
// file list's top line lit (nothing is selected in it), the directory list's selected line lit.
enum class Focus { kSave, kQuit, kDrive, kFiles, kDirs };

std::vector<Focus> focus_shown(const PtyTerminal& t, int dir_row) {
    const int white = palette(pc::kBrightWhite);
    const int black = palette(pc::kBlack);
    std::vector<Focus> lit;
    if (t.cell(1, kSaveCaptionRow).ch == U'►' && t.cell(18, kSaveCaptionRow).ch == U'◄')
        lit.push_back(Focus::kSave);
    if (t.cell(kQuitCol, kQuitCaptionRow).ch == U'►' && t.cell(79, kQuitCaptionRow).ch == U'◄')
        lit.push_back(Focus::kQuit);
    if (t.cell(kListCol, kDriveRow).fg == white && t.cell(kListCol, kDriveRow).bg == black)
        lit.push_back(Focus::kDrive);
    if (t.cell(kListCol, kFileTop).fg == white) lit.push_back(Focus::kFiles);
    if (t.cell(kListCol, dir_row).fg == white && t.cell(kListCol, dir_row).bg == black)
        lit.push_back(Focus::kDirs);
    return lit;
}

TEST(FileScreenE2eTest, TabAndShiftTabMoveTheFocusInTabOrder) {
    EditorRun run;
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {savegen::demo_save()}));
    PtyTerminal& t = run.term;
    const int dir_row = current_dir_row(run);
    ASSERT_EQ(focus_shown(t, dir_row), std::vector<Focus>{Focus::kSave});

    struct Step {
        std::string_view bytes;
        Focus focus;
    };
    const std::vector<Step> steps = {
        {keys::kTab, Focus::kQuit},       {keys::kTab, Focus::kDrive},
        {keys::kTab, Focus::kFiles},      {keys::kTab, Focus::kDirs},
        {keys::kTab, Focus::kSave},       {keys::kShiftTab, Focus::kDirs},
        {keys::kShiftTab, Focus::kFiles}, {keys::kShiftTab, Focus::kDrive},
        {keys::kShiftTab, Focus::kQuit},  {keys::kShiftTab, Focus::kSave},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        t.send(steps[i].bytes);
        EXPECT_TRUE(t.wait_until([&] {
            return focus_shown(t, dir_row) == std::vector<Focus>{steps[i].focus};
        })) << t.screen_dump();
    }
}

TEST(FileScreenE2eTest, MouseChangesTheDirectoryAndTheClickedNameStaysInTheLabel) {
    EditorRun run;
    run.dir.write_file("A.SAV", "a");
    run.dir.write_file("sub/zeta.sav", "z");
    run.dir.write_file("sub/INNER.SAV", "i");
    run.dir.write_file("sub/readme.txt", "r");
    fs::create_directories(run.dir / "sub" / "deeper");
    fs::create_directory(run.dir / "other");
    run.start();
    PtyTerminal& t = run.term;
    const fs::path top = run.canonical_dir();
    const auto top_lines = expected_dir_lines(top, {"other", "sub"});
    const auto sub_lines = expected_dir_lines(top / "sub", {"deeper"});
    const std::vector<std::u32string> top_files = {U"A.SAV"};
    const std::vector<std::u32string> sub_files = {U"INNER.SAV", U"zeta.sav"};
    auto shows = [&](const std::vector<std::u32string>& dirs,
                     const std::vector<std::u32string>& files, std::u32string_view label) {
        return dir_list_shows(t, dirs) && file_list_names(t) == files && name_label(t) == label;
    };
    ASSERT_TRUE(t.wait_until([&] {
        return file_screen_ready(t) && shows(top_lines, top_files, U"");
    })) << t.screen_dump();

    struct Step {
        const char* what;
        std::function<void()> act;
        const std::vector<std::u32string>& dirs;
        const std::vector<std::u32string>& files;
        std::u32string label;
    };
    const int sub_row = kDirTop + static_cast<int>(top_lines.size()) - 1;  // after "other"
    const int top_row = kDirTop + static_cast<int>(top_lines.size()) - 3;  // the directory itself
    const std::vector<Step> steps = {
        {"click on a file", [&] { t.click(2, kFileTop); }, top_lines, top_files, U"A.SAV"},
        {"double click on a subdirectory", [&] { t.double_click(4, sub_row); }, sub_lines,
         sub_files, U"A.SAV"},
        {"click on the second file", [&] { t.click(2, kFileTop + 1); }, sub_lines, sub_files,
         U"zeta.sav"},
        {"double click on the directory above", [&] { t.double_click(4, top_row); }, top_lines,
         top_files, U"zeta.sav"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_TRUE(t.wait_until([&] { return shows(step.dirs, step.files, step.label); }))
            << t.screen_dump();
    }
}

TEST(FileScreenE2eTest, ControlCharactersInFileNamesNeverReachTheTerminal) {
    // A file's name as the system gives it, and as the file list shows it.
    const std::vector<ironmarch::testing::TestCase<std::string, std::u32string>> cases = {
        {"\x1b]0;PWNED\x07X.SAV", U"\uFFFD]0;PWNED\uFFFDX.SAV"},  // sets the title
        // The C1 control CSI encoded in UTF-8, and its byte alone, which is no UTF-8.
        {std::string("\xc2\x9b") + "31mRED.SAV", U"\uFFFD31mRED.SAV"},
        {std::string("\x9b") + "2J.SAV", U"\uFFFD2J.SAV"},
    };
    EditorRun run;
    for (const auto& c : cases) run.write_save({c.in, savegen::short_save().bytes});
    run.start();
    PtyTerminal& t = run.term;
    ASSERT_TRUE(t.wait_until([&] {
        if (!file_screen_ready(t)) return false;
        for (const auto& c : cases)
            if (!file_list_row(t, c.out)) return false;
        return true;
    })) << t.screen_dump();

    // Clicked, the name shows in the label with the same placeholders; double clicked, the
    // file of that name loads. A press on the help text between the two keeps the click and
    // the double click apart.
    const int row = *file_list_row(t, cases[0].out);
    t.click(2, row);
    EXPECT_TRUE(t.wait_until([&] { return name_label(t) == cases[0].out; })) << t.screen_dump();
    t.click(kHelpCol + 10, 10);
    t.double_click(2, row);
    EXPECT_TRUE(t.wait_for_text("Day: 3", 0)) << t.screen_dump();

    EXPECT_FALSE(t.title());
    EXPECT_FALSE(t.icon_name());
    const std::string& out = t.output();
    for (const std::string& leak : {std::string("\x1b]"), std::string("PWNED\x07"),
                                    std::string("\xc2\x9b"), std::string("\x9b") + "2J"})
        EXPECT_EQ(out.find(leak), std::string::npos) << to_utf8(from_utf8(leak));
}

TEST(FileScreenE2eTest, QuitByMouseOrKeyboardEndsWithTheTerminalRestored) {
    struct Case {
        const char* how;
        std::function<void(PtyTerminal&)> quit;
    };
    const std::vector<Case> cases = {
        {"mouse", [](PtyTerminal& t) { t.click(75, kQuitCaptionRow); }},
        {"keyboard",
         [](PtyTerminal& t) {
             t.send(keys::kTab);
             ASSERT_TRUE(t.wait_until([&] { return t.cell(kQuitCol, kQuitCaptionRow).ch == U'►'; }))
                 << t.screen_dump();
             t.send(keys::kEnter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EditorRun run;
        const savegen::DemoSave demo = savegen::demo_save();
        ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {demo}));
        PtyTerminal& t = run.term;
        c.quit(t);
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_dump();
        EXPECT_FALSE(t.altscreen());
        EXPECT_FALSE(t.mouse_reporting());
        EXPECT_TRUE(t.cursor_visible());
        EXPECT_TRUE(restored(t, t.output()));
        EXPECT_FALSE(t.contains("Choose a saved game")) << t.screen_dump();
        EXPECT_EQ(to_bytes(run.dir.read_file("DEMO.SAV")), demo.bytes);
    }
}

// Below 40 x 12 in either direction; a terminal smaller than 80 x 50 but not that small shows
// the screen through a view (viewport_e2e_test.cpp).
TEST(FileScreenE2eTest, TooSmallTerminalEndsWithIllegalFunctionCall) {
    for (const Size size : {Size{39, 50}, Size{80, 11}}) {
        const std::string found = std::to_string(size.cols) + " x " + std::to_string(size.rows);
        SCOPED_TRACE(found);
        EditorRun run;
        StartOptions options;
        options.cols = size.cols;
        options.rows = size.rows;
        options.separate_stderr = true;
        run.start(options);
        PtyTerminal& t = run.term;
        ASSERT_EQ(t.wait_exit(), 1) << t.screen_dump();
        const std::string& message = t.stderr_text();
        EXPECT_NE(message.find("Illegal function call"), std::string::npos) << message;
        EXPECT_NE(message.find("has " + found + " cells"), std::string::npos) << message;
        EXPECT_NE(message.find("needs 40 x 12"), std::string::npos) << message;
        EXPECT_EQ(t.resize_requests(), (std::vector<Size>{{80, 50}}));
        // It asked to grow, once, and gave up before it changed any mode of the terminal.
        EXPECT_FALSE(t.altscreen());
        for (const std::string_view mode :
             {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h", "\x1b[?1000h"})
            EXPECT_EQ(t.output().find(mode), std::string::npos) << mode.substr(1);
        EXPECT_TRUE(same_modes(t.modes(), t.modes_at_start()));
    }
}

TEST(FileScreenE2eTest, TooSmallTerminalThatGrowsOnRequestStartsNormally) {
    EditorRun run;
    StartOptions options;
    options.rows = 24;
    options.answer_resize_requests = true;
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {}, options));
    PtyTerminal& t = run.term;
    EXPECT_EQ(t.resize_requests(), (std::vector<Size>{{80, 50}}));
    EXPECT_TRUE(t.altscreen());
    EXPECT_EQ(t.mouse_mode(), MouseMode::kClick);
    t.click(75, kQuitCaptionRow);
    EXPECT_EQ(t.wait_exit(), 0);
}

TEST(FileScreenE2eTest, ClickOnAFileSendsOnlyWhatChanged) {
    EditorRun run;
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, savegen::demo_saves()));
    PtyTerminal& t = run.term;
    const std::size_t first_screen = t.total_bytes();
    const int row = file_list_row(t, U"RIVER.SAV").value_or(kFileTop);

    t.mark();
    t.click(2, row);
    // Everything the click changes: the name label, the selected line lit, SAVE's markers gone.
    ASSERT_TRUE(t.wait_until([&] {
        return name_label(t) == U"RIVER.SAV" && t.cell(kListCol, row).bg == palette(pc::kBlack) &&
               t.cell(kListCol, row).fg == palette(pc::kBrightWhite) &&
               t.cell(1, kSaveCaptionRow).ch == U' ';
    })) << t.screen_dump();
    const std::size_t click = t.bytes_since_mark();
    RecordProperty("bytes_first_screen", std::to_string(first_screen));
    RecordProperty("bytes_one_click", std::to_string(click));
    std::cout << "[ bytes    ] first screen " << first_screen << ", one click on a file " << click
              << "\n";
    EXPECT_LT(click, 1000u) << "a click repaints far more than it changes";
}

}  // namespace
}  // namespace ironmarch::e2e
