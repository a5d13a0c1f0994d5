/*
 * Drives the built editor through a PtyTerminal and turns its screen into values that tests can
 * compare. A run writes its saved games first, then starts the editor and polls until the file
 * screen is complete; load and click_menue move between the two screens from there. The readers
 * take text and colours from fixed cell positions, while the expected_ functions compute the same
 * rows from the help text, a path or a save's bytes. The actions end by waiting for a screen
 * condition, so a test can read the screen as soon as one returns without a failure. The
 * comparison helpers at the end name the differences for failure messages.
 */
#include "editor_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

#include "savegen.h"
#include "screens/help_text.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace fs = std::filesystem;
using namespace file_screen;

int palette(int pc_colour) {
    // Indexed by PC colour: yellow, 14, gives 227. The at() call throws for a value outside 0 to
    // 15, and a negative one becomes a huge index and throws too.
    static constexpr std::array<int, 16> kPalette = {16,  19, 34, 37, 124, 127, 94,  248,
                                                     240, 63, 83, 87, 203, 207, 227, 231};
    return kPalette.at(static_cast<std::size_t>(pc_colour));
}

int ansi_palette(int pc_colour) {
    // The table swaps bits 0 and 2 of the colour and keeps bit 3, the bright one: 3 (011) becomes
    // 6 (110), and 14 (1110) becomes 11 (1011).
    static constexpr std::array<int, 16> kAnsi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                  8, 12, 10, 14, 9, 13, 11, 15};
    return kAnsi.at(static_cast<std::size_t>(pc_colour));
}

void EditorRun::write_save(const savegen::DemoSave& save) const {
    if (!savegen::write_file(dir / save.file_name, save.bytes))
        throw std::runtime_error("cannot write " + save.file_name);
}

void EditorRun::start(StartOptions options) {
    // Replaces any working directory the caller put into the options.
    options.working_directory = dir.root();
    term.start({IRONMARCH_EDITOR}, options);
}

void start_on_file_screen(EditorRun& run, const std::vector<savegen::DemoSave>& saves,
                          StartOptions options) {
    // The files must exist before the editor starts, so that its first file list can already hold
    // them.
    for (const savegen::DemoSave& save : saves) run.write_save(save);
    run.start(std::move(options));
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE. The mismatch text is empty when the help text is right and the
    // frame or the mouse mode is what failed; the dump then has to tell.
    ASSERT_TRUE(run.term.wait_until([&] { return file_screen_ready(run.term); }))
        << help_text_mismatch(run.term) << "\n"
        << run.term.screen_dump();
}

fs::path EditorRun::canonical_dir() const {
    return fs::canonical(dir.root());
}

std::vector<std::uint8_t> to_bytes(std::string_view text) {
    // Conversion to an unsigned byte is modulo 256, so "\x9b" becomes 155 whether char is signed
    // or not.
    return {text.begin(), text.end()};
}

std::u32string padded(std::u32string_view text, std::size_t width) {
    std::u32string out(text.substr(0, width));
    out.resize(width, U' ');
    return out;
}

std::vector<std::u32string> expected_help_rows() {
    std::vector<std::u32string> rows;
    for (const std::u32string& part :
         {screens::help_part1(), screens::help_part2(), screens::help_part3()}) {
        // Every line, the last one included, ends with a carriage return.
        std::size_t start = 0;
        // Two carriage returns in a row give a blank row. Text after the last one would be
        // dropped, which is why each part has to end with one.
        for (std::size_t end; (end = part.find(U'\r', start)) != std::u32string::npos;
             start = end + 1)
            rows.push_back(padded(std::u32string_view(part).substr(start, end - start),
                                  static_cast<std::size_t>(kHelpWidth)));
    }
    return rows;
}

std::string help_text_mismatch(const PtyTerminal& term) {
    const std::vector<std::u32string> rows = expected_help_rows();
    // Besides reporting a changed help text, this keeps the index row - 1 below within the vector.
    if (rows.size() != static_cast<std::size_t>(kHelpRows))
        return "the help text has " + std::to_string(rows.size()) + " lines";
    for (int row = 1; row <= kHelpRows; ++row) {
        const std::u32string& want = rows[static_cast<std::size_t>(row - 1)];
        const std::u32string shown = term.text_at(kHelpCol, row, kHelpWidth);
        if (shown != want)
            return "help row " + std::to_string(row) + ": \"" + to_utf8(shown) + "\", expected \"" +
                   to_utf8(want) + "\"";
    }
    return {};
}

bool help_text_shown(const PtyTerminal& term) {
    return help_text_mismatch(term).empty();
}

bool file_screen_ready(const PtyTerminal& term) {
    // The top and bottom rows whole: the help panel's frame, QUIT's blank top, the name
    // label's lower border.
    const std::u32string line(50, U'─');
    static const std::u32string top =
        std::u32string(20, U' ') + U'┌' + line + U'┐' + std::u32string(8, U' ');
    static const std::u32string bottom =
        U" ╚" + std::u32string(16, U'═') + U"╝ └" + line + U'┘' + std::u32string(8, U' ');
    return term.text_at(0, 0, 80) == top && term.text_at(0, 49, 80) == bottom &&
           help_text_shown(term) && term.mouse_reporting();
}

std::vector<std::u32string> expected_dir_lines(const fs::path& dir,
                                               const std::vector<std::string>& subdirs) {
    // The root has its own line because relative_path() leaves it out. For /tmp/x with the
    // subdirectory maps the lines are "/", " tmp/", "  x/" and "   maps"; only the path's own
    // levels end in a slash.
    std::vector<std::u32string> lines{U"/"};
    std::size_t depth = 1;
    for (const fs::path& part : dir.relative_path()) {
        lines.push_back(std::u32string(depth++, U' ') + from_utf8(part.string()) + U"/");
    }
    for (const std::string& sub : subdirs)
        lines.push_back(std::u32string(depth, U' ') + from_utf8(sub));
    for (std::u32string& line : lines) line = padded(line, kListWidth);
    return lines;
}

std::vector<std::u32string> dir_list_lines(const PtyTerminal& term, std::size_t count) {
    std::vector<std::u32string> lines;
    // Stops at the list's last row whatever the count, since the file list begins right below.
    for (std::size_t i = 0; i < count && i < static_cast<std::size_t>(kDirRows); ++i)
        lines.push_back(term.text_at(kListCol, kDirTop + static_cast<int>(i), kListWidth));
    return lines;
}

bool dir_list_shows(const PtyTerminal& term, const std::vector<std::u32string>& lines) {
    std::vector<std::u32string> all = lines;
    // Fills up with blank rows so that leftover lines on the screen count as a difference. Of more
    // than 26 expected lines only the first 26 are compared.
    all.resize(kDirRows, std::u32string(kListWidth, U' '));
    return dir_list_lines(term, kDirRows) == all;
}

std::optional<int> file_list_row(const PtyTerminal& term, std::u32string_view shown_name) {
    const std::u32string want = padded(shown_name, kListWidth);
    // The whole padded row must match, so a name that merely begins with the wanted one is passed
    // over. Names alike in their first 18 characters cannot be told apart; the topmost row wins.
    for (int row = kFileTop; row < kFileTop + kFileRows; ++row)
        if (term.text_at(kListCol, row, kListWidth) == want) return row;
    return std::nullopt;
}

namespace {
std::u32string trimmed(std::u32string text) {
    // For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // everything is erased.
    text.erase(text.find_last_not_of(U' ') + 1);
    return text;
}
}  // namespace

std::vector<std::u32string> file_list_names(const PtyTerminal& term) {
    std::vector<std::u32string> names;
    for (int row = kFileTop; row < kFileTop + kFileRows; ++row) {
        std::u32string name = trimmed(term.text_at(kListCol, row, kListWidth));
        // The first blank row ends the list; anything below it is not read.
        if (name.empty()) break;
        names.push_back(std::move(name));
    }
    return names;
}

std::u32string name_label(const PtyTerminal& term) {
    // Leaves out the border at both ends, so at most 16 characters of a name can be read here.
    return trimmed(term.text_at(kListCol + 1, kNameRow, kListWidth - 2));
}

Snapshot snapshot(const PtyTerminal& term) {
    // Cells are stored row by row, and snapshot_diff relies on this order to work out positions.
    Snapshot cells;
    for (int row = 0; row < term.rows(); ++row)
        for (int col = 0; col < term.cols(); ++col) {
            const Cell c = term.cell(col, row);
            // A cell that was erased and one that was written with a blank look the same, and
            // a blank shows no text colour.
            const bool blank = c.chars.empty() || c.chars == U" ";
            // A reversed blank keeps its foreground, because reverse shows that colour as the
            // cell's background.
            cells.push_back({blank ? U" " : c.chars, blank && !c.reverse ? -1 : c.fg, c.bg});
        }
    return cells;
}

std::string snapshot_diff(const Snapshot& before, const Snapshot& after, int cols) {
    if (before.size() != after.size()) return "the screen changed its size";
    std::ostringstream out;
    int shown = 0;
    for (std::size_t i = 0; i < before.size() && shown < 10; ++i) {
        if (before[i] == after[i]) continue;
        ++shown;
        // cols must be the width the snapshots were taken at: with 80 columns, index 165 is
        // reported as cell 5,2.
        out << "cell " << i % static_cast<std::size_t>(cols) << ","
            << i / static_cast<std::size_t>(cols) << ": \"" << to_utf8(before[i].chars) << "\" "
            << before[i].fg << "/" << before[i].bg << " became \"" << to_utf8(after[i].chars)
            << "\" " << after[i].fg << "/" << after[i].bg << "\n";
    }
    return out.str();
}

std::optional<MessageBoxSeen> find_message_box(const PtyTerminal& term, std::string_view text) {
    const auto at = term.find_text(text);
    if (!at) return std::nullopt;
    // Only rows below the text are searched, and the button counts only with its focus markers. A
    // text without such a button gives nullopt, just as a missing text does.
    for (int row = at->row + 1; row < term.rows(); ++row) {
        const std::u32string line = term.row_text(row);
        const auto col = line.find(U"►  OK  ◄");
        if (col != std::u32string::npos)
            return MessageBoxSeen{*at, Position{static_cast<int>(col), row}};
    }
    return std::nullopt;
}

namespace {
// A saved game's byte; a short file reads as filled up with 0 bytes.
std::uint8_t byte_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return offset < bytes.size() ? bytes[offset] : 0;
}
}  // namespace

std::u32string expected_day_line(const std::vector<std::uint8_t>& bytes) {
    const int day = byte_at(bytes, 0);
    // The blanks keep the header text in one column: day 3 gives 5 + 1 + 3 characters and day 12
    // gives 5 + 2 + 2, and with the 24 header bytes both reach kDayWidth, 33.
    std::u32string line = U"Day: " + from_utf8(std::to_string(day)) + (day < 10 ? U"   " : U"  ");
    for (std::size_t k = 2; k < 26; ++k) line += static_cast<char32_t>(byte_at(bytes, k));
    return line;
}

bool day_line_shown(const PtyTerminal& term, const std::vector<std::uint8_t>& bytes) {
    using namespace editor_screen;
    // The cash amount is part of the fixed bottom row, so a saved game that shows another amount
    // never matches, and load would fail on it.
    return term.text_at(kDayCol, 0, kDayWidth) == expected_day_line(bytes) &&
           term.text_at(0, kBottomRow, 80) ==
               U" [--------- MENUE ---------] [-- 720.896 $ CASH --] [-------- EXPLAIN --------] ";
}

void load(PtyTerminal& term, const savegen::DemoSave& save) {
    const auto row = file_list_row(term, from_utf8(save.file_name));
    // Must stay an ASSERT: the row is dereferenced in the next statement.
    ASSERT_TRUE(row) << save.file_name << "\n" << term.screen_dump();
    term.double_click(2, *row);
    ASSERT_TRUE(term.wait_until([&] { return day_line_shown(term, save.bytes); }))
        << save.file_name << "\n"
        << term.screen_dump();
}

void click_menue(PtyTerminal& term) {
    term.click(editor_screen::kMenueCol + 5, editor_screen::kBottomRow);
    ASSERT_TRUE(term.wait_until([&] { return file_screen_ready(term); })) << term.screen_dump();
}

std::u32string save_caption(const PtyTerminal& term) {
    // Skips the two marker cells, so the 16 characters compare equal to the captions with or
    // without the focus.
    return term.text_at(kListCol + 1, kSaveCaptionRow, kListWidth - 2);
}

bool save_and_wait(PtyTerminal& term) {
    // The mark has to be set before the click, or a quick answer could fall before it. The busy
    // caption is sought in the bytes received because it may be gone again before the screen is
    // looked at. The final caption alone would prove nothing, as it may show before the click too.
    term.mark();
    term.click(9, kSaveCaptionRow);
    return term.wait_until([&] {
        return term.output_since_mark().find("One moment..") != std::string_view::npos &&
               save_caption(term) == kSaveCaptionSave;
    });
}

::testing::AssertionResult same_modes(const termios& got, const termios& want) {
    std::ostringstream differ;
    // Returns to decimal after each flag word, because the control characters below go to the same
    // stream.
    const auto flags = [&](const char* name, tcflag_t g, tcflag_t w) {
        if (g != w)
            differ << " " << name << " " << std::hex << g << " (was " << w << ")" << std::dec;
    };
    flags("c_iflag", got.c_iflag, want.c_iflag);
    flags("c_oflag", got.c_oflag, want.c_oflag);
    flags("c_cflag", got.c_cflag, want.c_cflag);
    flags("c_lflag", got.c_lflag, want.c_lflag);
    for (std::size_t k = 0; k < NCCS; ++k)
        if (got.c_cc[k] != want.c_cc[k])
            differ << " c_cc[" << k << "] " << int{got.c_cc[k]} << " (was " << int{want.c_cc[k]}
                   << ")";
    if (differ.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the terminal's modes differ:" << differ.str();
}

::testing::AssertionResult restored(const PtyTerminal& term, std::string_view since) {
    // Compares with the modes recorded before the editor started.
    return restored(term, since, term.modes_at_start());
}

::testing::AssertionResult restored(const PtyTerminal& term, std::string_view since,
                                    const termios& want) {
    // The checks stop at the first failure, so a message names one problem even if several modes
    // were left behind.
    if (const auto modes = same_modes(term.modes(), want); !modes) return modes;
    if (term.altscreen()) return ::testing::AssertionFailure() << "still in the alternate screen";
    if (term.mouse_reporting()) return ::testing::AssertionFailure() << "mouse reporting still on";
    if (!term.cursor_visible()) return ::testing::AssertionFailure() << "the cursor still hidden";
    if (since.find("\x1b[?2004l") == std::string::npos)
        return ::testing::AssertionFailure() << "bracketed paste still on";
    return ::testing::AssertionSuccess();
}

void expect_look(const Cell& cell, const Look& want) {
    // Only -2 skips the palette check; -1, the default colour, is compared like an index.
    if (want.fg != -2) {
        EXPECT_EQ(cell.fg, want.fg);
    }
    if (want.bg != -2) {
        EXPECT_EQ(cell.bg, want.bg);
    }
    EXPECT_EQ(cell.fg_rgb, want.fg_rgb);
    EXPECT_EQ(cell.bg_rgb, want.bg_rgb);
    EXPECT_EQ(cell.bold, want.bold);
    EXPECT_EQ(cell.reverse, want.reverse);
}

std::string byte_diff(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
    if (got == want) return {};
    std::string out = "size " + std::to_string(got.size()) + ", expected " +
                      std::to_string(want.size()) + "; differing offsets:";
    int shown = 0;
    // Compares the common length only and lists at most ten offsets. If one file is the beginning
    // of the other, no offset follows and the two sizes tell the difference.
    for (std::size_t k = 0; k < std::min(got.size(), want.size()) && shown < 10; ++k)
        if (got[k] != want[k]) {
            out.append(" ").append(std::to_string(k)).append(" (");
            out.append(std::to_string(got[k])).append(", expected ");
            out.append(std::to_string(want[k])).append(")");
            ++shown;
        }
    return out;
}

}  // namespace ironmarch::e2e
