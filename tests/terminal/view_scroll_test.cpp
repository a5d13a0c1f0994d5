// A view that moved up or down, written as the terminal's own scrolling and then a frame:
// libvterm must show the new view cell for cell, for fewer bytes than the frame alone; and
// no scrolling where it would move anything else or where the picture did not move.
#include "terminal/view_scroll.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "support/random_screen.h"
#include "terminal/glyph.h"
#include "vterm_emulator.h"

namespace ironmarch::terminal {
namespace {

using forms::CellBuffer;
using forms::CursorPos;
using testing::random_screen;

int index_of(const VTermColor& c) {
    if ((c.type & VTERM_COLOR_DEFAULT_MASK) != 0) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// The part of the screen a view of cols x rows shows from screen row `top`, with a mark in
// the middle of its top and bottom rows, as the kit draws it.
CellBuffer view_of(const CellBuffer& screen, int cols, int rows, int top) {
    CellBuffer v(cols, rows);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            v.put(col, row, screen.at(col, top + row).ch, screen.at(col, top + row).attr);
    if (top > 0) v.put(cols / 2, 0, U'▲', 0x1F);
    if (top + rows < screen.rows()) v.put(cols / 2, rows - 1, U'▼', 0x1F);
    return v;
}

Capabilities terminal_of(int cols, int rows) {
    Capabilities c;
    c.cols = cols;
    c.rows = rows;
    return c;
}

TEST(ViewScrollTest, AViewMovedUpOrDownScrollsTheTerminalAndComesOutCellForCell) {
    std::mt19937 rng(20261224);
    const CellBuffer screen = random_screen(rng);
    const struct {
        int cols, rows;  // the terminal
        int view_cols;
        int from, to;  // the screen row at the view's top, before and after
    } cases[] = {
        {80, 24, 80, 10, 13},  // one turn of the wheel down
        {80, 24, 80, 13, 10},  // and up
        {80, 24, 80, 0, 1},   {80, 24, 80, 26, 16}, {60, 12, 60, 20, 23},
        {100, 24, 80, 5, 8},  // in a wider terminal, with blank margins that scroll along
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows) + " from " +
                     std::to_string(c.from) + " to " + std::to_string(c.to));
        const Capabilities caps = terminal_of(c.cols, c.rows);
        const CursorPos origin{(c.cols - c.view_cols) / 2, 0};
        const CellBuffer before = view_of(screen, c.view_cols, c.rows, c.from);
        const CellBuffer after = view_of(screen, c.view_cols, c.rows, c.to);
        Emulator term(c.cols, c.rows);
        const ScreenUpdate first = write_frame(nullptr, before, origin, std::nullopt, caps, {});
        term.feed(first.bytes);

        CellBuffer shown = before;
        CursorState cursor = first.after;
        const std::string scroll = scroll_to_match(shown, after, origin, caps, cursor);
        ASSERT_FALSE(scroll.empty());
        const ScreenUpdate rest = write_frame(&shown, after, origin, std::nullopt, caps, cursor);
        term.feed(scroll + rest.bytes);
        // Cheaper than writing the moved lines again.
        const ScreenUpdate plain =
            write_frame(&before, after, origin, std::nullopt, caps, first.after);
        EXPECT_LT(scroll.size() + rest.bytes.size(), plain.bytes.size() / 2);

        int wrong = 0;
        for (int row = 0; row < c.rows && wrong < 3; ++row)
            for (int col = 0; col < c.cols && wrong < 3; ++col) {
                const bool in_view = col >= origin.col && col < origin.col + c.view_cols;
                const VTermScreenCell got = term.cell(col, row);
                const char32_t shown_ch = got.chars[0] == 0 ? U' ' : got.chars[0];
                if (!in_view) {
                    // The margins stay blank in the terminal's own colours.
                    if (shown_ch != U' ' || index_of(got.bg) != -1) {
                        ++wrong;
                        ADD_FAILURE() << "margin " << col << "," << row;
                    }
                    continue;
                }
                const forms::Cell& want = after.at(col - origin.col, row);
                const Look look = look_of(want.attr, caps.colours);
                const auto index = [](TermColour c) {
                    return c.is_default() ? -1 : static_cast<int>(c.value);
                };
                // A blank shows no text colour, unless underlined or reversed.
                const bool fore_shows = want.ch != U' ' || look.underline || look.reverse;
                if (shown_ch != terminal_glyph(want.ch, true) ||
                    (fore_shows && index_of(got.fg) != index(look.fore)) ||
                    index_of(got.bg) != index(look.back)) {
                    ++wrong;
                    ADD_FAILURE() << "cell " << col << "," << row << " ch " << int(shown_ch) << "/"
                                  << int(want.ch) << " fg " << index_of(got.fg) << "/"
                                  << index(look.fore) << " bg " << index_of(got.bg) << "/"
                                  << index(look.back);
                }
            }
    }
}

TEST(ViewScrollTest, NoScrollingWhereItWouldMoveMoreOrThePictureDidNotMove) {
    std::mt19937 rng(7);
    const CellBuffer screen = random_screen(rng);
    const CellBuffer before = view_of(screen, 80, 24, 10);
    const CellBuffer after = view_of(screen, 80, 24, 13);
    const struct {
        const char* what;
        Capabilities caps;
        CursorPos origin;
        CellBuffer wanted;
    } cases[] = {
        // A taller terminal would scroll the lines below the view too.
        {"rows beneath the view", terminal_of(80, 30), {0, 3}, after},
        {"the view not at the top", terminal_of(80, 24), {0, 1}, after},
        {"the same picture", terminal_of(80, 24), {0, 0}, before},
        {"another picture", terminal_of(80, 24), {0, 0}, view_of(random_screen(rng), 80, 24, 0)},
        {"another size", terminal_of(80, 24), {0, 0}, view_of(screen, 80, 23, 13)},
    };
    for (const auto& c : cases) {
        CellBuffer shown = before;
        CursorState cursor;
        EXPECT_EQ(scroll_to_match(shown, c.wanted, c.origin, c.caps, cursor), "") << c.what;
        EXPECT_EQ(shown, before) << c.what;
    }
}

}  // namespace
}  // namespace ironmarch::terminal
