// The built editor in a pseudo-terminal, started on a temporary directory of saved games, and
// what its end-to-end tests read back from the screen: colours as the terminal shows them, the
// places of the file screen's and the editor screen's controls, the help text, message boxes,
// loading a saved game and the SAVE button.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "demo_saves.h"
#include "pty_terminal.h"
#include "support/temp_tree.h"

namespace ironmarch::e2e {

// PC text colours by name.
namespace pc {
inline constexpr int kBlack = 0;
inline constexpr int kGreen = 2;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kCyan = 3;
inline constexpr int kBrown = 6;
inline constexpr int kGrey = 8;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightRed = 12;
inline constexpr int kYellow = 14;
inline constexpr int kBrightWhite = 15;
}  // namespace pc

// The palette index the terminal shows for a PC colour on xterm-256color: the entry of the
// fixed 256-colour palette (16 to 255) that draws it.
int palette(int pc_colour);
// The same on a terminal of 16 colours (or with --colours=terminal): the PC swaps red and blue
// against the ANSI order.
int ansi_palette(int pc_colour);

// The file screen's controls (0-based columns and rows).
namespace file_screen {
inline constexpr int kListCol = 1;  // drive, directory and file list, SAVE, name label
inline constexpr int kListWidth = 18;
inline constexpr int kDriveRow = 1;
inline constexpr int kDirTop = 2;
inline constexpr int kDirRows = 26;
inline constexpr int kFileTop = 28;
inline constexpr int kFileRows = 14;
inline constexpr int kSaveCaptionRow = 44;
inline constexpr int kNameTop = 47;  // the name label's double border
inline constexpr int kNameRow = 48;
inline constexpr int kQuitCol = 72;
inline constexpr int kQuitWidth = 8;
inline constexpr int kQuitCaptionRow = 2;
inline constexpr int kHelpCol = 21;  // inside the help panel's frame at column 20
inline constexpr int kHelpWidth = 50;
inline constexpr int kHelpRows = 48;  // rows 1 to 48
}  // namespace file_screen

// The editor screen's controls (0-based columns and rows).
namespace editor_screen {
// The left edge of item button s of a panel (6 x 3, its caption on the middle row).
inline constexpr std::array<int, 12> kSlotCol = {1, 7, 14, 20, 26, 33, 39, 46, 52, 58, 64, 70};
inline constexpr int kSlotWidth = 6;
inline constexpr int kCamouflageCol = 32;  // 1 x 3, beside the item buttons
inline constexpr int kNameLabelCol = 1;    // "Name:", 6 x 1 on a panel's last inner row
inline constexpr int kNameBoxCol = 7;
inline constexpr int kNameBoxWidth = 6;
inline constexpr int kPointWidth = 6;
inline constexpr int kSourceCol = 77;  // the "S" and "C" buttons, 3 x 3
inline constexpr int kSourceWidth = 3;
inline constexpr int kDayCol = 24;
inline constexpr int kDayWidth = 33;
inline constexpr int kBottomRow = 49;
inline constexpr int kMenueCol = 1;
inline constexpr int kCashCol = 29;
inline constexpr int kExplainCol = 52;

// The top row of soldier i's panel frame and of its "S" button; the "S" caption stands one
// row lower.
constexpr int panel_top(int soldier) {
    return 1 + 6 * soldier;
}
// The row of the panel's item captions.
constexpr int caption_row(int soldier) {
    return panel_top(soldier) + 2;
}
// The row of "Name:", the name box, the point labels and the "C" button's caption.
constexpr int name_row(int soldier) {
    return panel_top(soldier) + 4;
}
// The left edge of the point label of attribute a (0 expert class at the right end).
constexpr int point_col(int attribute) {
    return 70 - 7 * attribute;
}
}  // namespace editor_screen

// Whether these tests run built with AddressSanitizer, as the editor they run then is: a crash
// or a trap may go on to the sanitizer's report, which ends with status 1.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// A temporary directory and the editor started in it.
struct EditorRun {
    testing::TempTree dir;
    PtyTerminal term;

    void write_save(const savegen::DemoSave& save) const;
    // Starts the editor with the directory as its working directory.
    void start(StartOptions options = {});
    // The directory as the editor sees it (its current directory: no symbolic links).
    std::filesystem::path canonical_dir() const;
};

// Writes the saved games into the run's directory, starts the editor there and waits until
// the file screen shows whole (fails the test otherwise).
void start_on_file_screen(EditorRun& run, const std::vector<savegen::DemoSave>& saves,
                          StartOptions options = {});

// The fixture of tests that start on the file screen; each names what it starts from in one
// line: ASSERT_NO_FATAL_FAILURE(start({savegen::demo_save()})).
class StartedOnFileScreen : public ::testing::Test {
  protected:
    void start(const std::vector<savegen::DemoSave>& saves, StartOptions options = {}) {
        start_on_file_screen(run, saves, std::move(options));
    }

    EditorRun run;
    PtyTerminal& t = run.term;
};

std::vector<std::uint8_t> to_bytes(std::string_view text);

// text cut or filled up with blanks to width characters.
std::u32string padded(std::u32string_view text, std::size_t width);

// The 48 rows the help panel shows inside its frame, 50 characters each.
std::vector<std::u32string> expected_help_rows();
// Whether every help row shows; otherwise a description of the first row that differs.
bool help_text_shown(const PtyTerminal& term);
std::string help_text_mismatch(const PtyTerminal& term);
// Whether the file screen shows whole: the help text, the first and the last row, and mouse
// reporting on.
bool file_screen_ready(const PtyTerminal& term);

// The lines the directory list shows for the directory dir, with subdirectories below it:
// the path from "/" down, one level per line indented by depth, then the subdirectories one
// deeper, each cut to the list's width.
std::vector<std::u32string> expected_dir_lines(const std::filesystem::path& dir,
                                               const std::vector<std::string>& subdirs);
std::vector<std::u32string> dir_list_lines(const PtyTerminal& term, std::size_t count);
// Whether the directory list shows exactly these lines, the rest of it blank.
bool dir_list_shows(const PtyTerminal& term, const std::vector<std::u32string>& lines);

// The row of the file list that shows exactly this name (cut to the list's width).
std::optional<int> file_list_row(const PtyTerminal& term, std::u32string_view shown_name);
// The names the file list shows, top to bottom, without trailing blanks.
std::vector<std::u32string> file_list_names(const PtyTerminal& term);
// The text of the name label (inside its border), without trailing blanks.
std::u32string name_label(const PtyTerminal& term);

// The whole screen, cell by cell, for comparing a screen before and after.
struct ScreenCell {
    std::u32string chars;
    int fg = -1;
    int bg = -1;
    bool operator==(const ScreenCell&) const = default;
};
using Snapshot = std::vector<ScreenCell>;
Snapshot snapshot(const PtyTerminal& term);
// Empty when equal, otherwise the first differing cells.
std::string snapshot_diff(const Snapshot& before, const Snapshot& after, int cols);

// Where a mark of the view stands on an edge of the display: its column on a row, or its row
// in a column; -1 where the edge has none. A mark sits on a blank or a frame near the
// edge's middle, so tests look for it along the edge.
inline int mark_col(const PtyTerminal& t, int row, char32_t mark) {
    for (int col = 0; col < t.cols(); ++col)
        if (t.cell(col, row).ch == mark) return col;
    return -1;
}
inline int mark_row(const PtyTerminal& t, int col, char32_t mark) {
    for (int row = 0; row < t.rows(); ++row)
        if (t.cell(col, row).ch == mark) return row;
    return -1;
}

// A message box: its text centred on a row of the screen's middle, one OK button below it.
struct MessageBoxSeen {
    Position text;
    Position button;
};
std::optional<MessageBoxSeen> find_message_box(const PtyTerminal& term, std::string_view text);

// The editor screen's day line for a saved game: "Day:", the day with a blank before it, two
// blanks (three below day 10), the header text (ASCII in the tests' saved games).
std::u32string expected_day_line(const std::vector<std::uint8_t>& bytes);
// Whether the editor screen shows the saved game's day line and its whole bottom row, which is
// drawn last.
bool day_line_shown(const PtyTerminal& term, const std::vector<std::uint8_t>& bytes);
// Double-clicks the file in the file list and waits for the editor screen with its day line
// (fails the test otherwise).
void load(PtyTerminal& term, const savegen::DemoSave& save);
// Clicks MENUE and waits for the file screen.
void click_menue(PtyTerminal& term);

// The SAVE button's caption row between the focus markers, and its captions.
std::u32string save_caption(const PtyTerminal& term);
inline const std::u32string kSaveCaptionSave = U"      Save      ";
inline const std::u32string kSaveCaptionBusy = U"  One moment..  ";
inline const std::u32string kSaveCaptionDesign = U"      SAVE      ";

// Clicks SAVE and waits until the caption has passed "One moment.." and shows "Save" again.
bool save_and_wait(PtyTerminal& term);

// Whether the terminal has every mode of the editor back as it was; `since` is what the
// terminal received since the editor let it go (libvterm does not keep bracketed paste).
// The terminal's modes (termios: the flag words and the control characters) are compared with
// want, by default those it had before the editor started.
::testing::AssertionResult restored(const PtyTerminal& term, std::string_view since);
::testing::AssertionResult restored(const PtyTerminal& term, std::string_view since,
                                    const termios& want);
// Whether the terminal's modes are want's, the differences named.
::testing::AssertionResult same_modes(const termios& got, const termios& want);

// How a cell looks: palette indices (-1 the terminal's default; -2 a direct colour, told by
// the RGB values alone), direct colours as 0xRRGGBB (-1 none), bold and reverse.
struct Look {
    int fg, bg;
    int fg_rgb, bg_rgb;
    bool bold, reverse;
};
// Expects the cell to look so, each property on its own.
void expect_look(const Cell& cell, const Look& want);

// The first offsets where two files differ, for a failure message; empty when equal.
std::string byte_diff(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want);

}  // namespace ironmarch::e2e
