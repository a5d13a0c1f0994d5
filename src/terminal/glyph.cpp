#include "terminal/glyph.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

namespace ironmarch::terminal {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// The characters known to be one cell wide in every common terminal, in ascending order.
// This is a list of what may pass rather than of what may not: a character missing here
// only costs a placeholder, while a wrongly passed wide, combining or invisible one would
// shift every cell after it. It holds the scripts and symbol blocks whose characters glibc,
// xterm, tmux and libvterm all give a width of one, without the unassigned code points,
// the combining marks, the zero-width and bidirectional format characters, and the symbols
// that terminals draw as wide emoji. Everything beyond these blocks (East Asian scripts,
// private use, the planes above the first) is left out as a whole.
// clang-format off
constexpr Range kOneCellWide[] = {
    // ASCII, Latin-1, Latin Extended-A and -B, IPA, spacing modifier letters.
    {0x0020, 0x007E}, {0x00A0, 0x02FF},
    // Greek and Coptic, Cyrillic and its supplement (without the combining 0483-0489).
    {0x0370, 0x0377}, {0x037A, 0x037F}, {0x0384, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1},
    {0x03A3, 0x0482}, {0x048A, 0x052F},
    // Armenian.
    {0x0531, 0x0556}, {0x0559, 0x058A}, {0x058D, 0x058F},
    // Latin Extended Additional, Greek Extended.
    {0x1E00, 0x1F15}, {0x1F18, 0x1F1D}, {0x1F20, 0x1F45}, {0x1F48, 0x1F4D}, {0x1F50, 0x1F57},
    {0x1F59, 0x1F59}, {0x1F5B, 0x1F5B}, {0x1F5D, 0x1F5D}, {0x1F5F, 0x1F7D}, {0x1F80, 0x1FB4},
    {0x1FB6, 0x1FC4}, {0x1FC6, 0x1FD3}, {0x1FD6, 0x1FDB}, {0x1FDD, 0x1FEF}, {0x1FF2, 0x1FF4},
    {0x1FF6, 0x1FFE},
    // General punctuation without the zero-width, line-separating and bidirectional
    // controls (200B-200F, 2028-202E, 2060-206F); superscripts, currency.
    {0x2000, 0x200A}, {0x2010, 0x2027}, {0x202F, 0x205F}, {0x2070, 0x2071}, {0x2074, 0x208E},
    {0x2090, 0x209C}, {0x20A0, 0x20C0},
    // Letterlike symbols to the misc symbols and arrows, without the wide emoji among them.
    {0x2100, 0x218B}, {0x2190, 0x2319}, {0x231C, 0x2328}, {0x232B, 0x23E8}, {0x23ED, 0x23EF},
    {0x23F1, 0x23F2}, {0x23F4, 0x2426}, {0x2440, 0x244A}, {0x2460, 0x25FC}, {0x25FF, 0x2613},
    {0x2616, 0x2647}, {0x2654, 0x267E}, {0x2680, 0x2692}, {0x2694, 0x26A0}, {0x26A2, 0x26A9},
    {0x26AC, 0x26BC}, {0x26BF, 0x26C3}, {0x26C6, 0x26CD}, {0x26CF, 0x26D3}, {0x26D5, 0x26E9},
    {0x26EB, 0x26F1}, {0x26F4, 0x26F4}, {0x26F6, 0x26F9}, {0x26FB, 0x26FC}, {0x26FE, 0x2704},
    {0x2706, 0x2709}, {0x270C, 0x2727}, {0x2729, 0x274B}, {0x274D, 0x274D}, {0x274F, 0x2752},
    {0x2756, 0x2756}, {0x2758, 0x2794}, {0x2798, 0x27AF}, {0x27B1, 0x27BE}, {0x27C0, 0x2B1A},
    {0x2B1D, 0x2B4F}, {0x2B51, 0x2B54}, {0x2B56, 0x2B73}, {0x2B76, 0x2B95}, {0x2B97, 0x2BFF},
    // Latin Extended-C and -D.
    {0x2C60, 0x2C7F}, {0xA720, 0xA7CA}, {0xA7D0, 0xA7D1}, {0xA7D3, 0xA7D3}, {0xA7D5, 0xA7D9},
    {0xA7F2, 0xA7FF},
    // The replacement character, the placeholder itself.
    {0xFFFD, 0xFFFD},
};
// clang-format on

bool one_cell_wide(char32_t ch) {
    // The first range whose end is not below ch is the only one that can hold it.
    const Range* r =
        std::lower_bound(std::begin(kOneCellWide), std::end(kOneCellWide), ch,
                         [](const Range& range, char32_t c) { return range.last < c; });
    return r != std::end(kOneCellWide) && r->first <= ch;
}

// Box drawing (U+2500-U+257F) by shape; whatever is not a line is a corner, tee or crossing.
constexpr std::u32string_view kHorizontalLines = U"─━┄┅┈┉╌╍═╴╶╸╺╼╾";
constexpr std::u32string_view kVerticalLines = U"│┃┆┇┊┋╎╏║╵╷╹╻╽╿";

struct Fallback {
    std::u32string_view from;
    char32_t to;
};

// The other characters with an ASCII look-alike. Spaces stay blank (the PC's byte 0xFF is
// a no-break space), markers and arrows point the same way, and the shades keep their
// order of density, so that a scroll bar's thumb (a full block) stands out from its track
// (a light shade).
constexpr Fallback kFallbacks[] = {
    {U"\u00A0\u202F\u205F", U' '},
    {U"\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A", U' '},
    {U"┄┅┈┉╌╍", U'.'},  // dashed lines stay apart from the solid ones
    {U"┆┇┊┋╎╏", U':'},
    {U"╱", U'/'},
    {U"╲", U'\\'},
    {U"╳", U'X'},
    {U"►▶▸→", U'>'},
    {U"◄◀◂←", U'<'},
    {U"▲▴↑", U'^'},
    {U"▼▾↓", U'v'},
    {U"░", U':'},
    {U"▒", U'%'},
    {U"▓█▀▄▌▐■", U'#'},
};

// The nearest printable ASCII character of a character beyond ASCII, '?' where there is none.
char32_t ascii_fallback(char32_t ch) {
    for (const Fallback& f : kFallbacks) {
        if (f.from.find(ch) != std::u32string_view::npos) return f.to;
    }
    if (ch < 0x2500 || ch > 0x257F) return kPlaceholderAscii;
    if (kHorizontalLines.find(ch) != std::u32string_view::npos) return U'-';
    if (kVerticalLines.find(ch) != std::u32string_view::npos) return U'|';
    return U'+';
}

}  // namespace

char32_t terminal_glyph(char32_t ch, bool utf8) {
    if (utf8) return one_cell_wide(ch) ? ch : kPlaceholderUtf8;
    if (ch >= 0x20 && ch < 0x7F) return ch;
    return ascii_fallback(ch);
}

bool may_draw_wide(char32_t ch) {
    return (ch >= 0x2190 && ch <= 0x21FF) || (ch >= 0x25A0 && ch <= 0x25FF) ||
           (ch >= 0x2600 && ch <= 0x27BF);
}

int pc_to_ansi(int pc_colour) {
    // Bit 0 (blue) and bit 2 (red) swap places; green and the brightness bit stay.
    static constexpr std::array<int, 16> kAnsi = {0, 4,  2,  6,  1, 5,  3,  7,
                                                  8, 12, 10, 14, 9, 13, 11, 15};
    return kAnsi[static_cast<unsigned>(pc_colour) & 0x0F];
}

}  // namespace ironmarch::terminal
