#include "terminal/screen_writer.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include "terminal/glyph.h"
#include "text/utf8.h"

namespace ironmarch::terminal {
namespace {

using forms::Cell;
using forms::CellBuffer;

// PC colour numbers by name, for the looks without colours.
constexpr int kPcRed = 4;
constexpr int kPcMagenta = 5;
constexpr int kPcBrown = 6;
constexpr int kPcYellow = 14;
constexpr int kPcWhite = 15;

// At most this many unchanged cells are written again to step over them, when they have
// the current attributes: cheaper than a cursor move.
constexpr int kLongestRewrite = 4;

void append_number(std::string& out, int n) {
    out += std::to_string(n);
}

void append_sgr_colours(std::string& out, const Look& look, bool fore, bool back) {
    const auto add = [&](int code) {
        if (out.back() != '[') out += ';';
        append_number(out, code);
    };
    if (fore && look.fore >= 0) add(look.fore < 8 ? 30 + look.fore : 90 + look.fore - 8);
    if (back && look.back >= 0) add(look.back < 8 ? 40 + look.back : 100 + look.back - 8);
}

// The select-graphic-rendition sequence that changes the terminal's attributes from `from`
// to `to`; a reset first when anything must be switched off.
void append_sgr(std::string& out, const Look& from, const Look& to) {
    if (from == to) return;
    if (to == Look{}) {
        out += "\x1b[m";
        return;
    }
    const bool reset = (from.bold && !to.bold) || (from.underline && !to.underline) ||
                       (from.blink && !to.blink) || (from.reverse && !to.reverse) ||
                       (from.fore >= 0 && to.fore < 0) || (from.back >= 0 && to.back < 0);
    const Look base = reset ? Look{} : from;
    out += "\x1b[";
    if (reset) out += '0';
    const auto add = [&](bool on, bool was, const char* code) {
        if (!on || was) return;
        if (out.back() != '[') out += ';';
        out += code;
    };
    add(to.bold, base.bold, "1");
    add(to.underline, base.underline, "4");
    add(to.blink, base.blink, "5");
    add(to.reverse, base.reverse, "7");
    append_sgr_colours(out, to, to.fore != base.fore, to.back != base.back);
    out += 'm';
}

// Strings are built by appending: g++ 12 at -O3 takes a chain of + for an overlapping copy.
std::string cup(Place to) {
    if (to.col == 0 && to.row == 0) return "\x1b[H";
    std::string s = "\x1b[";
    s += std::to_string(to.row + 1);
    if (to.col != 0) {
        s += ';';
        s += std::to_string(to.col + 1);
    }
    s += 'H';
    return s;
}

std::string csi_count(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) s += std::to_string(n);
    s += final;
    return s;
}

std::string horizontal(int from, int to) {
    if (to == from) return "";
    if (to > from) return csi_count(to - from, 'C');
    const std::string back = csi_count(from - to, 'D');
    std::string home = "\r";
    if (to > 0) home += csi_count(to, 'C');
    return home.size() <= back.size() ? home : back;
}

std::string vertical(int from, int to) {
    if (to == from) return "";
    if (to < from) return csi_count(from - to, 'A');
    // Line feeds move straight down (output processing is off) and never scroll here, since
    // the target row lies on the terminal.
    const int down = to - from;
    const std::string feeds(static_cast<std::size_t>(down), '\n');
    const std::string csi = csi_count(down, 'B');
    return feeds.size() <= csi.size() ? feeds : csi;
}

// The shortest way from the cursor's place (when known) to another.
void append_move(std::string& out, const std::optional<Place>& from, Place to) {
    if (from && *from == to) return;
    std::string best = cup(to);
    if (from) {
        std::string step = vertical(from->row, to.row);
        step += horizontal(from->col, to.col);
        if (step.size() < best.size()) best = step;
    }
    out += best;
}

// A cell's character and attribute as one number, without the padding bytes after them.
static_assert(sizeof(Cell) == 8 && offsetof(Cell, attr) == 4);
std::uint64_t cell_bits(const Cell* c) {
    std::uint64_t bits;
    std::memcpy(&bits, c, sizeof bits);
    return bits & 0x000000FFFFFFFFFFull;
}

// Whether a row of the two buffers holds the same cells: without an early exit, so that
// the compiler can compare many cells at once.
bool same_row(const CellBuffer& a, const CellBuffer& b, int row, int cols) {
    const Cell* x = &a.at(0, row);
    const Cell* y = &b.at(0, row);
    std::uint64_t differ = 0;
    for (int col = 0; col < cols; ++col) differ |= cell_bits(x + col) ^ cell_bits(y + col);
    return differ == 0;
}

}  // namespace

Look look_of(std::uint8_t attr, ColourMode colours) {
    const Cell cell{U' ', attr};
    Look look;
    switch (colours) {
        case ColourMode::Sixteen:
            look.fore = pc_to_ansi(cell.fore());
            look.back = pc_to_ansi(cell.back());
            return look;
        case ColourMode::Eight:
            // The dark colour of the same hue: a bright background cannot be had at all, a
            // bright foreground as bold.
            look.fore = pc_to_ansi(cell.fore()) & 7;
            look.back = pc_to_ansi(cell.back()) & 7;
            look.bold = cell.fore() >= 8;
            return look;
        case ColourMode::None:
            break;
    }
    // Without colours. The states the screens show by background colour stay apart: a lost
    // pocket (red on a green panel), camouflage (red against light green), the copy source
    // and its three modes (green, red, magenta, brown), the selected line of a list (black
    // on red), a message box (light grey) over a red screen. Bright backgrounds look like
    // their dark hue.
    switch (cell.back() & 7) {
        case kPcRed:
            look.reverse = true;
            break;
        case kPcMagenta:
            look.reverse = true;
            look.underline = true;
            break;
        case kPcBrown:
            look.underline = true;
            break;
        default:  // black, blue, green, cyan, light grey
            break;
    }
    // Yellow and white text stand out from the rest: the cash flag, the focused button.
    look.bold = cell.fore() == kPcYellow || cell.fore() == kPcWhite;
    return look;
}

void append_glyph(std::string& out, char32_t ch, bool utf8) {
    text::append_utf8(out, terminal_glyph(ch, utf8));
}

ScreenUpdate write_frame(const CellBuffer* shown, const CellBuffer& wanted, Place origin,
                         std::optional<Place> cursor, const Capabilities& caps,
                         const CursorState& before) {
    ScreenUpdate frame{{}, before};
    std::string& out = frame.bytes;
    std::optional<Place>& at = frame.after.at;
    if (shown && (shown->cols() != wanted.cols() || shown->rows() != wanted.rows()))
        shown = nullptr;
    Look pen;  // the terminal's defaults between frames
    const auto hide_cursor = [&] {
        if (!frame.after.visible || caps.hide_cursor.empty()) return;
        out += caps.hide_cursor;
        frame.after.visible = false;
    };
    if (!shown) {
        hide_cursor();
        out += "\x1b[m\x1b[2J";
    }

    const int cols = std::min(wanted.cols(), caps.cols - origin.col);
    const int rows = std::min(wanted.rows(), caps.rows - origin.row);
    for (int row = 0; row < rows; ++row) {
        if (shown && same_row(*shown, wanted, row, cols)) continue;
        for (int col = 0; col < cols; ++col) {
            const Cell& cell = wanted.at(col, row);
            if (shown && shown->at(col, row) == cell) continue;
            hide_cursor();  // so that it never shows at a stale place while cells change
            const Place to{origin.col + col, origin.row + row};
            // Step over a few unchanged cells of the current look by writing them again.
            bool rewritten = false;
            if (at && at->row == to.row && at->col < to.col &&
                to.col - at->col <= kLongestRewrite) {
                rewritten = true;
                for (int c = at->col; c < to.col && rewritten; ++c)
                    rewritten = look_of(wanted.at(c - origin.col, row).attr, caps.colours) == pen;
                if (rewritten) {
                    for (int c = at->col; c < to.col; ++c)
                        append_glyph(out, wanted.at(c - origin.col, row).ch, caps.utf8);
                }
            }
            if (!rewritten) append_move(out, at, to);
            const Look look = look_of(cell.attr, caps.colours);
            append_sgr(out, pen, look);
            pen = look;
            append_glyph(out, cell.ch, caps.utf8);
            // After the last column the cursor waits to wrap: its place is unknown to us.
            if (to.col + 1 >= caps.cols)
                at.reset();
            else
                at = Place{to.col + 1, to.row};
        }
    }

    const bool show =
        cursor && cursor->col >= 0 && cursor->col < cols && cursor->row >= 0 && cursor->row < rows;
    if (show) {
        append_move(out, at, {origin.col + cursor->col, origin.row + cursor->row});
        at = Place{origin.col + cursor->col, origin.row + cursor->row};
        if (!frame.after.visible) {
            out += caps.show_cursor;
            frame.after.visible = true;
        }
    } else {
        hide_cursor();
    }
    append_sgr(out, pen, Look{});
    return frame;
}

}  // namespace ironmarch::terminal
