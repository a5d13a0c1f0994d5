// The screen writer: the exact bytes of small frames, and random pairs of screens written
// into libvterm, which must then show the second screen cell for cell, colours included,
// with 16 colours, 8 colours and none.
#include "terminal/screen_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <memory>
#include <random>
#include <string>

#include "terminal/glyph.h"

namespace ironmarch::terminal {
namespace {

using forms::CellBuffer;
using forms::make_attr;

const CursorState kHidden{std::nullopt, false};

Capabilities caps(ColourMode colours, bool utf8 = true, int cols = 80, int rows = 50) {
    Capabilities c;
    c.colours = colours;
    c.utf8 = utf8;
    c.cols = cols;
    c.rows = rows;
    return c;
}

CellBuffer blank() {
    CellBuffer b;
    b.fill({0, 0, b.cols(), b.rows()}, U' ', make_attr(4, 0));
    return b;
}

TEST(ScreenWriterTest, FramesOfSmallChangesAreTheCheapestBytes) {
    const std::uint8_t red_on_yellow = make_attr(4, 14);  // ANSI 93 on 41
    const std::uint8_t black_on_red = make_attr(4, 0);    // ANSI 30 on 41
    struct Case {
        const char* what;
        std::function<void(CellBuffer&)> change;
        std::optional<Place> cursor;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing changed", [](CellBuffer&) {}, std::nullopt, ""},
        {"one cell", [&](CellBuffer& b) { b.put(5, 2, U'X', red_on_yellow); }, std::nullopt,
         "\x1b[3;6H\x1b[93;41mX\x1b[m"},
        {"two cells with unchanged ones of the same look between: written again",
         [&](CellBuffer& b) {
             b.put(1, 0, U'X', black_on_red);
             b.put(4, 0, U'Y', black_on_red);
         },
         std::nullopt, "\x1b[1;2H\x1b[30;41mX  Y\x1b[m"},
        {"a gap of another look: a cursor move",
         [&](CellBuffer& b) {
             b.put(1, 0, U'X', red_on_yellow);
             b.put(4, 0, U'Y', red_on_yellow);
         },
         std::nullopt, "\x1b[1;2H\x1b[93;41mX\x1b[2CY\x1b[m"},
        {"the start of the next row: line feed and carriage return",
         [&](CellBuffer& b) {
             b.put(3, 0, U'a', black_on_red);
             b.put(0, 1, U'b', black_on_red);
         },
         std::nullopt, "\x1b[1;4H\x1b[30;41ma\n\rb\x1b[m"},
        {"the last column: the next cell needs an absolute move",
         [&](CellBuffer& b) {
             b.put(79, 0, U'a', black_on_red);
             b.put(0, 1, U'b', black_on_red);
         },
         std::nullopt, "\x1b[1;80H\x1b[30;41ma\x1b[2Hb\x1b[m"},
        {"the cursor shown after the cells",
         [&](CellBuffer& b) { b.put(0, 0, U'─', black_on_red); }, Place{2, 3},
         "\x1b[H\x1b[30;41m─\x1b[4;3H\x1b[?25h\x1b[m"},
        {"untrusted characters as placeholders",
         [&](CellBuffer& b) {
             b.put(0, 0, U'\x1b', black_on_red);
             b.put(1, 0, U'\u4e00', black_on_red);
         },
         std::nullopt, "\x1b[H\x1b[30;41m\xef\xbf\xbd\xef\xbf\xbd\x1b[m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CellBuffer shown = blank();
        CellBuffer wanted = shown;
        c.change(wanted);
        const ScreenUpdate f =
            write_frame(&shown, wanted, {0, 0}, c.cursor, caps(ColourMode::Sixteen), kHidden);
        EXPECT_EQ(f.bytes, c.bytes) << ::testing::PrintToString(f.bytes);
    }
}

TEST(ScreenWriterTest, EightColoursNoColoursAsciiAndCentring) {
    const CellBuffer shown = blank();
    CellBuffer wanted = shown;
    wanted.put(0, 0, U'a', make_attr(9, 12));  // light red on light blue
    wanted.put(1, 0, U'b', make_attr(1, 4));   // red on blue: bold must go
    EXPECT_EQ(
        write_frame(&shown, wanted, {0, 0}, std::nullopt, caps(ColourMode::Eight), kHidden).bytes,
        "\x1b[H\x1b[1;31;44ma\x1b[0;31;44mb\x1b[m");
    CellBuffer mono = shown;
    mono.put(0, 0, U'a', make_attr(2, 14));  // yellow on green: bold
    mono.put(1, 0, U'b', make_attr(5, 0));   // magenta: reverse and underline
    mono.put(2, 0, U'│', make_attr(6, 0));   // brown: underline; ASCII line
    EXPECT_EQ(write_frame(&shown, mono, {10, 5}, std::nullopt,
                          caps(ColourMode::None, false, 100, 60), kHidden)
                  .bytes,
              "\x1b[6;11H\x1b[1ma\x1b[0;4;7mb\x1b[0;4m|\x1b[m");
}

TEST(ScreenWriterTest, AFrameOnAnUnknownTerminalClearsItAndWritesEveryCell) {
    const CellBuffer wanted = blank();
    const ScreenUpdate f = write_frame(nullptr, wanted, {0, 0}, std::nullopt,
                                       caps(ColourMode::Sixteen), CursorState{std::nullopt, true});
    EXPECT_TRUE(f.bytes.starts_with("\x1b[?25l\x1b[m\x1b[2J\x1b[H\x1b[30;41m"))
        << f.bytes.substr(0, 40);
    EXPECT_TRUE(f.bytes.ends_with("\x1b[m"));
    EXPECT_EQ(std::count(f.bytes.begin(), f.bytes.end(), ' '), 80 * 50);
    EXPECT_FALSE(f.after.visible);
}

// libvterm in process: what a terminal shows after the bytes.
class Emulator {
  public:
    Emulator(int cols, int rows) : vt_(vterm_new(rows, cols), vterm_free) {
        vterm_set_utf8(vt_.get(), 1);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_reset(screen_, 1);
    }
    void feed(const std::string& bytes) {
        vterm_input_write(vt_.get(), bytes.data(), bytes.size());
    }
    VTermScreenCell cell(int col, int row) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        return c;
    }

  private:
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    VTermScreen* screen_;
};

int index_of(const VTermColor& c) {
    if ((c.type & VTERM_COLOR_DEFAULT_MASK) != 0) return -1;
    return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// Characters that matter to the writer: blanks, ASCII, box drawing, Latin letters in two
// and three bytes, control characters and a wide one (both placeholders).
const char32_t kChars[] = {U' ', U'a', U'Z',    U'7',    U'─',      U'║',
                           U'ä', U'€', U'\x1b', U'\x7f', U'\u4e00', U'█'};

CellBuffer random_screen(std::mt19937& rng) {
    CellBuffer b;
    std::uniform_int_distribution<int> ch(0, std::size(kChars) - 1), attr(0, 255);
    // Runs of cells with one look, as controls draw them.
    std::uint8_t a = 0;
    for (int row = 0; row < b.rows(); ++row)
        for (int col = 0; col < b.cols(); ++col) {
            if (rng() % 7 == 0) a = static_cast<std::uint8_t>(attr(rng));
            b.put(col, row, kChars[ch(rng)], a);
        }
    return b;
}

CellBuffer changed_screen(const CellBuffer& from, std::mt19937& rng) {
    CellBuffer b = from;
    const CellBuffer other = random_screen(rng);
    // A few rectangles changed, as a click changes a control or two.
    for (int n = 0; n < 6; ++n) {
        const int col = rng() % 80, row = rng() % 50;
        const int w = 1 + rng() % 12, h = 1 + rng() % 4;
        for (int r = row; r < std::min(50, row + h); ++r)
            for (int c = col; c < std::min(80, col + w); ++c)
                b.put(c, r, other.at(c, r).ch, other.at(c, r).attr);
    }
    return b;
}

TEST(ScreenWriterTest, RandomScreenPairsComeOutCellForCellInLibvterm) {
    std::mt19937 rng(20261223);
    for (const ColourMode mode : {ColourMode::Sixteen, ColourMode::Eight, ColourMode::None}) {
        for (const bool utf8 : {true, false}) {
            for (int trial = 0; trial < 12; ++trial) {
                SCOPED_TRACE(std::to_string(static_cast<int>(mode)) +
                             (utf8 ? " utf8 " : " ascii ") + std::to_string(trial));
                // Some in a larger terminal with the screen centred.
                const bool larger = trial % 3 == 2;
                const int cols = larger ? 97 : 80, rows = larger ? 57 : 50;
                const Place origin = larger ? Place{8, 3} : Place{0, 0};
                const Capabilities c = caps(mode, utf8, cols, rows);
                const CellBuffer first = random_screen(rng);
                const CellBuffer second =
                    trial % 2 ? random_screen(rng) : changed_screen(first, rng);
                const std::optional<Place> cursor =
                    trial % 4 == 1 ? std::optional<Place>{Place{int(rng() % 80), int(rng() % 50)}}
                                   : std::nullopt;
                Emulator term(cols, rows);
                const ScreenUpdate one =
                    write_frame(nullptr, first, origin, std::nullopt, c, {std::nullopt, true});
                term.feed(one.bytes);
                const ScreenUpdate two = write_frame(&first, second, origin, cursor, c, one.after);
                term.feed(two.bytes);
                int wrong = 0;
                for (int row = 0; row < 50 && wrong < 3; ++row)
                    for (int col = 0; col < 80 && wrong < 3; ++col) {
                        const forms::Cell& want = second.at(col, row);
                        const VTermScreenCell got = term.cell(origin.col + col, origin.row + row);
                        const Look look = look_of(want.attr, mode);
                        const char32_t glyph = terminal_glyph(want.ch, utf8);
                        const char32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
                        const bool same = shown == glyph && index_of(got.fg) == look.fore &&
                                          index_of(got.bg) == look.back &&
                                          bool(got.attrs.bold) == look.bold &&
                                          bool(got.attrs.underline) == look.underline &&
                                          bool(got.attrs.reverse) == look.reverse &&
                                          bool(got.attrs.blink) == look.blink;
                        if (!same) {
                            ++wrong;
                            ADD_FAILURE()
                                << "cell " << col << "," << row << ": wanted U+" << std::hex
                                << unsigned(glyph) << " attr " << unsigned(want.attr)
                                << ", shows U+" << unsigned(shown) << std::dec << " fg "
                                << index_of(got.fg) << " bg " << index_of(got.bg);
                        }
                    }
                // Nothing outside the screen is written.
                if (larger) {
                    for (int col = 0; col < cols; ++col)
                        EXPECT_EQ(term.cell(col, 1).chars[0], 0u) << col;
                }
                EXPECT_EQ(two.after.visible, cursor.has_value());
            }
        }
    }
}

TEST(ScreenWriterTest, WithoutColoursEveryStateShownByColourStaysApart) {
    // Pairs of attributes the screens use for two states of one thing.
    struct Pair {
        const char* what;
        std::uint8_t a, b;
    };
    const Pair pairs[] = {
        {"item pocket kept / lost", make_attr(2, 0), make_attr(4, 0)},
        {"camouflage off / on", make_attr(10, 0), make_attr(4, 0)},
        {"copy source: not / items and points", make_attr(2, 0), make_attr(4, 0)},
        {"copy source: items and points / items", make_attr(4, 0), make_attr(5, 0)},
        {"copy source: items / points", make_attr(5, 0), make_attr(6, 0)},
        {"copy source: not / points", make_attr(2, 0), make_attr(6, 0)},
        {"cash bonus off / on", make_attr(4, 12), make_attr(4, 14)},
        {"button unfocused / focused", make_attr(2, 0), make_attr(2, 15)},
        {"list line / selected line", make_attr(4, 0), make_attr(0, 4)},
        {"selected line / focused selected line", make_attr(0, 4), make_attr(0, 15)},
        {"red screen / message box", make_attr(4, 0), make_attr(7, 0)},
        {"message box / its focused button", make_attr(7, 0), make_attr(0, 15)},
        {"drive in the open list / the one under the cursor", make_attr(7, 0), make_attr(0, 15)},
    };
    for (const Pair& p : pairs)
        EXPECT_NE(look_of(p.a, ColourMode::None), look_of(p.b, ColourMode::None)) << p.what;
    for (const Pair& p : pairs)
        EXPECT_NE(look_of(p.a, ColourMode::Eight), look_of(p.b, ColourMode::Eight)) << p.what;
}

}  // namespace
}  // namespace ironmarch::terminal
