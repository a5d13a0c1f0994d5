#include "terminal/screen_writer.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "terminal/glyph.h"
#include "text/utf8.h"

namespace ironmarch::terminal {

void append_glyph(std::string& out, char32_t ch, bool utf8) {
    text::append_utf8(out, terminal_glyph(ch, utf8));
}

namespace {

using forms::Cell;
using forms::CellBuffer;
using forms::CursorPos;

// At most this many unchanged cells are written again to step over them, when they have
// the current attributes: cheaper than a cursor move.
constexpr int kLongestRewrite = 4;

void append_number(std::string& out, int n) {
    out += std::to_string(n);
}

void append_colour(std::string& out, const TermColour& c, bool fore) {
    if (out.back() != '[') out += ';';
    if (c.kind == TermColour::Kind::Direct) {
        out += fore ? "38;2;" : "48;2;";
        append_number(out, static_cast<int>(c.value >> 16));
        out += ';';
        append_number(out, static_cast<int>(c.value >> 8 & 0xFF));
        out += ';';
        append_number(out, static_cast<int>(c.value & 0xFF));
    } else if (c.value >= 16) {
        out += fore ? "38;5;" : "48;5;";
        append_number(out, static_cast<int>(c.value));
    } else {
        const int base = c.value < 8 ? (fore ? 30 : 40) : (fore ? 90 - 8 : 100 - 8);
        append_number(out, base + static_cast<int>(c.value));
    }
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
                       (from.dim && !to.dim) || (from.blink && !to.blink) ||
                       (from.reverse && !to.reverse) ||
                       (!from.fore.is_default() && to.fore.is_default()) ||
                       (!from.back.is_default() && to.back.is_default());
    const Look base = reset ? Look{} : from;
    out += "\x1b[";
    if (reset) out += '0';
    const auto add = [&](bool on, bool was, const char* code) {
        if (!on || was) return;
        if (out.back() != '[') out += ';';
        out += code;
    };
    add(to.bold, base.bold, "1");
    add(to.dim, base.dim, "2");
    add(to.underline, base.underline, "4");
    add(to.blink, base.blink, "5");
    add(to.reverse, base.reverse, "7");
    if (!to.fore.is_default() && to.fore != base.fore) append_colour(out, to.fore, true);
    if (!to.back.is_default() && to.back != base.back) append_colour(out, to.back, false);
    out += 'm';
}

// Strings are built by appending: g++ 12 at -O3 takes a chain of + for an overlapping copy.
std::string cup(CursorPos to) {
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
void append_move(std::string& out, const std::optional<CursorPos>& from, CursorPos to) {
    if (from && *from == to) return;
    std::string best = cup(to);
    if (from) {
        std::string step = vertical(from->row, to.row);
        step += horizontal(from->col, to.col);
        if (step.size() < best.size()) best = step;
    }
    out += best;
}

// A cell's character and attribute as one number: the cell's bits, none of them padding.
static_assert(sizeof(Cell) == sizeof(std::uint32_t));
std::uint32_t cell_bits(const Cell* c) {
    std::uint32_t bits;
    std::memcpy(&bits, c, sizeof bits);
    return bits;
}

// Whether a row of the two buffers holds the same cells: without an early exit, so that
// the compiler can compare many cells at once.
bool same_row(const CellBuffer& a, const CellBuffer& b, int row, int cols) {
    const Cell* x = &a.at(0, row);
    const Cell* y = &b.at(0, row);
    std::uint32_t differ = 0;
    for (int col = 0; col < cols; ++col) differ |= cell_bits(x + col) ^ cell_bits(y + col);
    return differ == 0;
}

// Whether the cell left of (col, row) changes from or to a character that a font may draw
// wider than its cell: then this cell is drawn again, so that no sliver of it stays or shows.
bool spills_change(const CellBuffer& shown, const CellBuffer& wanted, int col, int row, bool utf8) {
    if (col == 0 || !utf8) return false;
    const Cell& was = shown.at(col - 1, row);
    const Cell& will = wanted.at(col - 1, row);
    return was != will && (may_draw_wide(was.ch) || may_draw_wide(will.ch));
}

// The frame being built: the bytes, the terminal's pen and cursor as they will be.
class FrameWriter {
  public:
    FrameWriter(const CellBuffer& wanted, CursorPos origin, const Capabilities& caps,
                const CursorState& before)
        : wanted_(wanted), origin_(origin), caps_(caps), frame_{{}, before}, pen_(before.pen) {
        for (int attr = 0; attr < 256; ++attr)
            looks_[static_cast<std::size_t>(attr)] =
                look_of(static_cast<std::uint8_t>(attr), caps.colours, caps.dim);
    }

    void clear() {
        hide_cursor();
        frame_.bytes += "\x1b[m\x1b[2J";
        pen_ = Look{};
    }
    // Writes the cell at (col, row) of the screen; returns how many cells it wrote, more
    // than one where it erased a run of blanks.
    int write_cell(int col, int row);
    void finish(std::optional<CursorPos> cursor, int cols, int rows);
    ScreenUpdate take() { return std::move(frame_); }

  private:
    const Look& look(int col, int row) const { return looks_[wanted_.at(col, row).attr]; }
    // Whether the pen draws a cell as its own look would: a blank shows only its background
    // (and the attributes that mark blanks: underline and reverse).
    bool pen_draws(const Look& want, char32_t ch) const {
        if (pen_ == want) return true;
        return ch == U' ' && pen_.back == want.back && plain_blank(pen_) && plain_blank(want);
    }
    static bool plain_blank(const Look& l) { return !l.underline && !l.reverse; }
    void hide_cursor() {
        if (!frame_.after.visible || caps_.hide_cursor.empty()) return;
        frame_.bytes += caps_.hide_cursor;
        frame_.after.visible = false;
    }
    void move_to(CursorPos to);
    // The number of blanks from (col, row) on that one erase can clear, 0 where erasing does
    // not pay or cannot draw them.
    int erasable_run(int col, int row, bool& to_eol) const;

    const CellBuffer& wanted_;
    const CursorPos origin_;
    const Capabilities& caps_;
    ScreenUpdate frame_;
    std::array<Look, 256> looks_;
    Look pen_;  // the attributes the terminal writes with
};

void FrameWriter::move_to(CursorPos to) {
    std::optional<CursorPos>& at = frame_.after.at;
    // Step over a few unchanged cells of the current look by writing them again.
    if (at && at->row == to.row && at->col < to.col && to.col - at->col <= kLongestRewrite) {
        const int row = to.row - origin_.row;
        bool same = true;
        for (int c = at->col; c < to.col && same; ++c)
            same = pen_draws(look(c - origin_.col, row), wanted_.at(c - origin_.col, row).ch);
        if (same) {
            for (int c = at->col; c < to.col; ++c)
                append_glyph(frame_.bytes, wanted_.at(c - origin_.col, row).ch, caps_.utf8);
            return;
        }
    }
    append_move(frame_.bytes, at, to);
}

int FrameWriter::erasable_run(int col, int row, bool& to_eol) const {
    const Look& first = look(col, row);
    if (wanted_.at(col, row).ch != U' ' || !plain_blank(first)) return 0;
    if (!first.back.is_default() && !caps_.back_colour_erase) return 0;
    int end = col + 1;
    const int cols = std::min(wanted_.cols(), caps_.cols - origin_.col);
    while (end < cols && wanted_.at(end, row).ch == U' ' && look(end, row).back == first.back &&
           plain_blank(look(end, row)))
        ++end;
    const int n = end - col;
    to_eol = caps_.clear_to_eol && origin_.col + end == caps_.cols;
    if (to_eol) return n > 3 ? n : 0;
    if (!caps_.erase_characters) return 0;
    // CSI n X, and a cursor move over the run after it.
    const int cost = 2 * (3 + static_cast<int>(std::to_string(n).size()));
    return n > cost ? n : 0;
}

int FrameWriter::write_cell(int col, int row) {
    hide_cursor();  // so that it never shows at a stale place while cells change
    const CursorPos to{origin_.col + col, origin_.row + row};
    move_to(to);
    const Cell& cell = wanted_.at(col, row);
    const Look& want = look(col, row);
    if (!pen_draws(want, cell.ch)) {
        append_sgr(frame_.bytes, pen_, want);
        pen_ = want;
    }
    std::optional<CursorPos>& at = frame_.after.at;
    bool to_eol = false;
    if (const int n = erasable_run(col, row, to_eol)) {
        frame_.bytes += to_eol ? std::string("\x1b[K") : csi_count(n, 'X');
        at = to;  // erasing leaves the cursor where it is
        return n;
    }
    append_glyph(frame_.bytes, cell.ch, caps_.utf8);
    // After the last column the cursor waits to wrap: its place is unknown to us.
    if (to.col + 1 >= caps_.cols)
        at.reset();
    else
        at = CursorPos{to.col + 1, to.row};
    return 1;
}

void FrameWriter::finish(std::optional<CursorPos> cursor, int cols, int rows) {
    std::optional<CursorPos>& at = frame_.after.at;
    const bool show =
        cursor && cursor->col >= 0 && cursor->col < cols && cursor->row >= 0 && cursor->row < rows;
    if (show) {
        const CursorPos to{origin_.col + cursor->col, origin_.row + cursor->row};
        append_move(frame_.bytes, at, to);
        at = to;
        if (!frame_.after.visible) {
            frame_.bytes += caps_.show_cursor;
            frame_.after.visible = true;
        }
    } else {
        hide_cursor();
    }
    frame_.after.pen = pen_;
}

}  // namespace

ScreenUpdate write_frame(const CellBuffer* shown, const CellBuffer& wanted, CursorPos origin,
                         std::optional<CursorPos> cursor, const Capabilities& caps,
                         const CursorState& before) {
    if (shown && (shown->cols() != wanted.cols() || shown->rows() != wanted.rows()))
        shown = nullptr;
    FrameWriter writer(wanted, origin, caps, before);
    if (!shown) writer.clear();
    const int cols = std::min(wanted.cols(), caps.cols - origin.col);
    const int rows = std::min(wanted.rows(), caps.rows - origin.row);
    for (int row = 0; row < rows; ++row) {
        if (shown && same_row(*shown, wanted, row, cols)) continue;
        for (int col = 0; col < cols;) {
            if (shown && shown->at(col, row) == wanted.at(col, row) &&
                !spills_change(*shown, wanted, col, row, caps.utf8))
                ++col;
            else
                col += writer.write_cell(col, row);
        }
    }
    writer.finish(cursor, cols, rows);
    return writer.take();
}

}  // namespace ironmarch::terminal
