#include "terminal/view_scroll.h"

#include <optional>

namespace ironmarch::terminal {
namespace {

using forms::Cell;
using forms::CellBuffer;
using forms::CursorPos;

// A cell no screen holds: a line scrolled in shows the terminal's blanks, never a match.
constexpr Cell kUnknown{U'\U0010FFFF', 0};

bool same_line(const CellBuffer& a, int row_a, const CellBuffer& b, int row_b) {
    for (int col = 0; col < a.cols(); ++col)
        if (!(a.at(col, row_a) == b.at(col, row_b))) return false;
    return true;
}

// How many lines of wanted are lines of shown moved up by `lines` (down where negative).
int kept_lines(const CellBuffer& shown, const CellBuffer& wanted, int lines) {
    int kept = 0;
    for (int row = 0; row < wanted.rows(); ++row) {
        const int from = row + lines;
        if (from >= 0 && from < shown.rows() && same_line(wanted, row, shown, from)) ++kept;
    }
    return kept;
}

// The distance the picture moved, if it did: the one that keeps the most lines, at least two
// more than staying put keeps (those would be written again after scrolling; a scroll costs
// about as much as a short line). Two probe lines pick the candidates, so that a frame that
// did not move costs a few comparisons of lines, not one per distance and line.
std::optional<int> moved_by(const CellBuffer& shown, const CellBuffer& wanted) {
    const int rows = wanted.rows();
    const int probes[] = {rows / 4, rows - 1 - rows / 4};
    const int unmoved = kept_lines(shown, wanted, 0);
    int best_lines = 0;
    int best_kept = unmoved + 1;
    for (int lines = 1 - rows; lines < rows; ++lines) {
        if (lines == 0) continue;
        bool candidate = false;
        for (const int probe : probes) {
            const int from = probe + lines;
            candidate =
                candidate || (from >= 0 && from < rows && same_line(wanted, probe, shown, from));
        }
        if (!candidate) continue;
        const int kept = kept_lines(shown, wanted, lines);
        if (kept > best_kept) {
            best_kept = kept;
            best_lines = lines;
        }
    }
    if (best_lines == 0) return std::nullopt;
    return best_lines;
}

void shift(CellBuffer& shown, int lines) {
    const int rows = shown.rows();
    CellBuffer moved(shown.cols(), rows);
    for (int row = 0; row < rows; ++row) {
        const int from = row + lines;
        for (int col = 0; col < shown.cols(); ++col) {
            const Cell& c = from >= 0 && from < rows ? shown.at(col, from) : kUnknown;
            moved.put(col, row, c.ch, c.attr);
        }
    }
    shown = moved;
}

}  // namespace

std::string scroll_to_match(CellBuffer& shown, const CellBuffer& wanted, CursorPos origin,
                            const Capabilities& caps, CursorState& cursor) {
    // Scrolling moves whole lines of the terminal: only where they hold the cells and
    // nothing else but the blank margins beside them.
    if (shown.cols() != wanted.cols() || shown.rows() != wanted.rows() || origin.row != 0 ||
        wanted.rows() != caps.rows || origin.col + wanted.cols() > caps.cols)
        return {};
    const std::optional<int> lines = moved_by(shown, wanted);
    if (!lines) return {};
    std::string out;
    if (cursor.visible && !caps.hide_cursor.empty()) {
        out += caps.hide_cursor;
        cursor.visible = false;
    }
    // A line scrolled in takes the pen's background on a terminal that erases with it: the
    // default pen keeps the margins beside the screen blank.
    if (!(cursor.pen == Look{})) {
        out += "\x1b[m";
        cursor.pen = Look{};
    }
    if (*lines > 0) {
        // Line feeds on the last line move everything up.
        out += "\x1b[" + std::to_string(caps.rows) + "H";
        out.append(static_cast<std::size_t>(*lines), '\n');
        cursor.at = CursorPos{0, caps.rows - 1};
    } else {
        // Reverse index on the first line moves everything down.
        out += "\x1b[H";
        for (int n = 0; n < -*lines; ++n) out += "\x1bM";
        cursor.at = CursorPos{0, 0};
    }
    shift(shown, *lines);
    return out;
}

}  // namespace ironmarch::terminal
