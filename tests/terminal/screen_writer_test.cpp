// The screen writer: the exact bytes of small frames, and random pairs of screens written
// into libvterm, which must then show the second screen cell for cell, colours included,
// with 16 colours, 8 colours and none.
#include "terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "support/random_screen.h"
#include "terminal/glyph.h"
#include "vterm_emulator.h"

namespace ironmarch::terminal {
namespace {

using forms::CellBuffer;
using forms::CursorPos;
using forms::make_attr;
using testing::random_screen;

const CursorState kHidden{std::nullopt, false, {}};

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
        std::optional<CursorPos> cursor;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing changed", [](CellBuffer&) {}, std::nullopt, ""},
        {"one cell", [&](CellBuffer& b) { b.put(5, 2, U'X', red_on_yellow); }, std::nullopt,
         "\x1b[3;6H\x1b[93;41mX"},
        {"two cells with unchanged ones of the same look between: written again",
         [&](CellBuffer& b) {
             b.put(1, 0, U'X', black_on_red);
             b.put(4, 0, U'Y', black_on_red);
         },
         std::nullopt, "\x1b[1;2H\x1b[30;41mX  Y"},
        {"blanks between on the same background, in another text colour: written again",
         [&](CellBuffer& b) {
             b.put(1, 0, U'X', red_on_yellow);
             b.put(4, 0, U'Y', red_on_yellow);
         },
         std::nullopt, "\x1b[1;2H\x1b[93;41mX  Y"},
        {"a gap of another background: a cursor move",
         [&](CellBuffer& b) {
             b.put(1, 0, U'X', make_attr(1, 14));
             b.put(4, 0, U'Y', make_attr(1, 14));
         },
         std::nullopt, "\x1b[1;2H\x1b[93;44mX\x1b[2CY"},
        {"the start of the next row: line feed and carriage return",
         [&](CellBuffer& b) {
             b.put(3, 0, U'a', black_on_red);
             b.put(0, 1, U'b', black_on_red);
         },
         std::nullopt, "\x1b[1;4H\x1b[30;41ma\n\rb"},
        {"the last column: the next cell needs an absolute move",
         [&](CellBuffer& b) {
             b.put(79, 0, U'a', black_on_red);
             b.put(0, 1, U'b', black_on_red);
         },
         std::nullopt, "\x1b[1;80H\x1b[30;41ma\x1b[2Hb"},
        {"the cursor shown after the cells",
         [&](CellBuffer& b) { b.put(0, 0, U'─', black_on_red); }, CursorPos{2, 3},
         "\x1b[H\x1b[30;41m─\x1b[4;3H\x1b[?25h"},
        {"untrusted characters as placeholders",
         [&](CellBuffer& b) {
             b.put(0, 0, U'\x1b', black_on_red);
             b.put(1, 0, U'\u4e00', black_on_red);
         },
         std::nullopt, "\x1b[H\x1b[30;41m\xef\xbf\xbd\xef\xbf\xbd"},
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

TEST(ScreenWriterTest, TheNeighbourOfAMarkerThatComesOrGoesIsWrittenAgain) {
    // A font may draw the markers wider than their cell: the cell on the right is drawn
    // again in the same frame, so no sliver stays in it.
    const std::uint8_t focus = make_attr(0, 15);
    const std::uint8_t plain = make_attr(4, 0);
    struct Case {
        const char* what;
        char32_t was;
        char32_t will;
        bool utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"a marker leaves", U'►', U' ', true, "[1;6H[30;41m y"},
        {"the other marker leaves", U'◄', U'-', true, "[1;6H[30;41m-y"},
        {"a view mark leaves", U'▶', U'a', true, "[1;6H[30;41may"},
        {"a marker comes", U' ', U'►', true, "[1;6H[97;40m►[30;41my"},
        {"a letter leaves: its neighbour stays", U'x', U' ', true, "[1;6H[30;41m "},
        {"ASCII markers are narrow", U'►', U' ', false, "[1;6H[30;41m "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CellBuffer shown = blank();
        shown.put(5, 0, c.was, c.was == U' ' || c.was == U'x' ? plain : focus);
        shown.put(6, 0, U'y', plain);
        CellBuffer wanted = shown;
        wanted.put(5, 0, c.will, c.will == U'►' ? focus : plain);
        const ScreenUpdate f = write_frame(&shown, wanted, {0, 0}, std::nullopt,
                                           caps(ColourMode::Sixteen, c.utf8), kHidden);
        EXPECT_EQ(f.bytes, c.bytes) << ::testing::PrintToString(f.bytes);
    }
}

TEST(ScreenWriterTest, EightColoursNoColoursAsciiAndCentring) {
    const CellBuffer shown = blank();
    CellBuffer wanted = shown;
    wanted.put(0, 0, U'a', make_attr(9, 12));  // light red on light blue: on light grey
    wanted.put(1, 0, U'b', make_attr(1, 4));   // red on blue: bold must go
    EXPECT_EQ(
        write_frame(&shown, wanted, {0, 0}, std::nullopt, caps(ColourMode::Eight), kHidden).bytes,
        "\x1b[H\x1b[1;31;47ma\x1b[0;31;44mb");
    CellBuffer mono = shown;
    mono.put(0, 0, U'a', make_attr(2, 14));  // yellow on green: bold
    mono.put(1, 0, U'b', make_attr(5, 0));   // magenta: reverse and underline
    mono.put(2, 0, U'│', make_attr(6, 0));   // brown: underline; ASCII line
    EXPECT_EQ(write_frame(&shown, mono, {10, 5}, std::nullopt,
                          caps(ColourMode::None, false, 100, 60), kHidden)
                  .bytes,
              "\x1b[6;11H\x1b[1ma\x1b[0;4;7mb\x1b[0;4m|");
}

TEST(ScreenWriterTest, AFrameOnAnUnknownTerminalClearsItAndWritesEveryCell) {
    const CellBuffer wanted = blank();
    const ScreenUpdate f =
        write_frame(nullptr, wanted, {0, 0}, std::nullopt, caps(ColourMode::Sixteen),
                    CursorState{std::nullopt, true, {}});
    EXPECT_TRUE(f.bytes.starts_with("\x1b[?25l\x1b[m\x1b[2J\x1b[H\x1b[30;41m"))
        << f.bytes.substr(0, 40);
    EXPECT_EQ(f.after.pen, look_of(make_attr(4, 0), ColourMode::Sixteen));
    EXPECT_EQ(std::count(f.bytes.begin(), f.bytes.end(), ' '), 80 * 50);
    EXPECT_FALSE(f.after.visible);
}

// A colour as libvterm reports it: -1 the default, 0 to 255 a palette entry, kDirect | RGB a
// 24-bit colour.
constexpr int kDefault = -1;
constexpr int kDirect = 0x1000000;
int colour_of(const VTermColor& c) {
    if ((c.type & VTERM_COLOR_DEFAULT_MASK) != 0) return kDefault;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return kDirect | c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue;
}

// What each PC colour must show as, written out by hand: the terminal's 16 colours, the
// entries of the 256-colour palette's fixed part, the RGB values.
constexpr int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
constexpr int kPalette[16] = {16,  19, 34, 37, 124, 127, 94,  248,
                              240, 63, 83, 87, 203, 207, 227, 231};
constexpr int kRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Shown {
    int fg = kDefault, bg = kDefault;
    bool bold = false, underline = false, blink = false, reverse = false;
};

// How a cell of a PC attribute must show. has_dim: grey text dims, which libvterm does not
// report; otherwise it blinks.
Shown expected(std::uint8_t attr, ColourMode mode, bool has_dim) {
    int fore = attr & 15, back = attr >> 4;
    // In the terminal's own colours: light red on red as light grey on red, light green and
    // dark grey on green on black; in 8 a bright background as light grey.
    if (mode == ColourMode::Sixteen || mode == ColourMode::Eight) {
        if (fore == 12 && back == 4) fore = 7;
        if ((fore == 10 || fore == 8) && back == 2) back = 0;
    }
    switch (mode) {
        case ColourMode::Direct:
            return {kDirect | kRgb[fore], kDirect | kRgb[back]};
        case ColourMode::Palette256:
            return {kPalette[fore], kPalette[back]};
        case ColourMode::Sixteen:
            return {kAnsi[fore], kAnsi[back]};
        case ColourMode::Eight:
            return {kAnsi[fore] & 7, back > 8 ? 7 : kAnsi[back] & 7, fore >= 8};
        case ColourMode::None:
            break;
    }
    Shown s;
    s.reverse = (back & 7) == 4 || (back & 7) == 5;
    s.underline = (back & 7) == 5 || (back & 7) == 6;
    s.bold = fore == 14 || fore == 15;
    s.blink = fore == 8 && !has_dim;
    return s;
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

// Whether libvterm's cell shows what was wanted: the character and its look. A blank shows
// only its background, its underline and its reverse video (which makes the foreground its
// background).
bool shows(const VTermScreenCell& got, char32_t glyph, const Shown& want) {
    const char32_t ch = got.chars[0] == 0 ? U' ' : got.chars[0];
    const bool blank = glyph == U' ';
    return ch == glyph && colour_of(got.bg) == want.bg &&
           (blank && !want.reverse ? true : colour_of(got.fg) == want.fg) &&
           (blank || bool(got.attrs.bold) == want.bold) &&
           (blank || bool(got.attrs.blink) == want.blink) &&
           bool(got.attrs.underline) == want.underline && bool(got.attrs.reverse) == want.reverse;
}

TEST(ScreenWriterTest, RandomScreenPairsComeOutCellForCellInLibvterm) {
    std::mt19937 rng(20261223);
    for (const ColourMode mode : {ColourMode::Direct, ColourMode::Palette256, ColourMode::Sixteen,
                                  ColourMode::Eight, ColourMode::None}) {
        for (const bool utf8 : {true, false}) {
            for (int trial = 0; trial < 12; ++trial) {
                SCOPED_TRACE(std::to_string(static_cast<int>(mode)) +
                             (utf8 ? " utf8 " : " ascii ") + std::to_string(trial));
                // Some in a larger terminal with the screen centred.
                const bool larger = trial % 3 == 2;
                const int cols = larger ? 97 : 80, rows = larger ? 57 : 50;
                const CursorPos origin = larger ? CursorPos{8, 3} : CursorPos{0, 0};
                Capabilities c = caps(mode, utf8, cols, rows);
                // Half the trials on a terminal that erases with the background colour, some
                // on one that cannot dim.
                c.erase_characters = c.clear_to_eol = c.back_colour_erase = trial % 2 == 0;
                c.dim = trial % 4 != 3;
                const CellBuffer first = random_screen(rng);
                const CellBuffer second =
                    trial % 2 ? random_screen(rng) : changed_screen(first, rng);
                const std::optional<CursorPos> cursor =
                    trial % 4 == 1
                        ? std::optional<CursorPos>{CursorPos{int(rng() % 80), int(rng() % 50)}}
                        : std::nullopt;
                Emulator term(cols, rows);
                const ScreenUpdate one =
                    write_frame(nullptr, first, origin, std::nullopt, c, {std::nullopt, true, {}});
                term.feed(one.bytes);
                const ScreenUpdate two = write_frame(&first, second, origin, cursor, c, one.after);
                term.feed(two.bytes);
                int wrong = 0;
                for (int row = 0; row < 50 && wrong < 3; ++row)
                    for (int col = 0; col < 80 && wrong < 3; ++col) {
                        const forms::Cell& want = second.at(col, row);
                        const VTermScreenCell got = term.cell(origin.col + col, origin.row + row);
                        const char32_t glyph = terminal_glyph(want.ch, utf8);
                        if (!shows(got, glyph, expected(want.attr, mode, c.dim))) {
                            ++wrong;
                            ADD_FAILURE()
                                << "cell " << col << "," << row << ": wanted U+" << std::hex
                                << unsigned(glyph) << " attr " << unsigned(want.attr)
                                << ", shows U+" << unsigned(got.chars[0]) << " fg "
                                << colour_of(got.fg) << " bg " << colour_of(got.bg) << std::dec
                                << " bold " << got.attrs.bold << " underline "
                                << got.attrs.underline << " reverse " << got.attrs.reverse
                                << " blink " << got.attrs.blink;
                        }
                    }
                // Nothing outside the screen is written, nor erased in a colour.
                if (larger) {
                    for (int col = 0; col < cols; ++col) {
                        EXPECT_EQ(term.cell(col, 1).chars[0], 0u) << col;
                        EXPECT_EQ(colour_of(term.cell(col, 1).bg), kDefault) << col;
                    }
                    for (int row = 0; row < rows; ++row)
                        EXPECT_EQ(colour_of(term.cell(cols - 1, row).bg), kDefault) << row;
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
        {"control enabled / disabled (an absent soldier)", make_attr(2, 0), make_attr(2, 8)},
        {"lost pocket enabled / disabled", make_attr(4, 0), make_attr(4, 8)},
    };
    // In the terminal's own colours, where a bright background may have to be drawn in its
    // dark hue, the states shown by a lighter or darker colour of one hue stay apart too.
    const Pair own_pairs[] = {
        {"the panel / the camouflage strip off", make_attr(2, 0), make_attr(10, 0)},
        {"an absent panel / its camouflage strip off", make_attr(2, 8), make_attr(10, 8)},
        {"a point / a focused point", make_attr(2, 10), make_attr(10, 0)},
        {"MENUE / a focused MENUE", make_attr(4, 12), make_attr(12, 0)},
        {"CASH on / a focused CASH on", make_attr(4, 14), make_attr(14, 4)},
    };
    for (const bool dim : {true, false})
        for (const Pair& p : pairs)
            EXPECT_NE(look_of(p.a, ColourMode::None, dim), look_of(p.b, ColourMode::None, dim))
                << p.what << (dim ? "" : " without dim");
    for (const ColourMode mode : {ColourMode::Sixteen, ColourMode::Eight}) {
        for (const Pair& p : pairs) EXPECT_NE(look_of(p.a, mode), look_of(p.b, mode)) << p.what;
        for (const Pair& p : own_pairs) EXPECT_NE(look_of(p.a, mode), look_of(p.b, mode)) << p.what;
    }
}

}  // namespace
}  // namespace ironmarch::terminal
