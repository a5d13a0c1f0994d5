#include "forms/viewport.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ironmarch::forms {
namespace {

// One axis of the view: its length, the screen's, and the offsets it can take.
struct Axis {
    int view;
    int screen;

    int max() const { return std::max(0, screen - view); }
    // The screen cells [first, end) at an offset that no mark covers.
    int first(int offset) const { return offset + (offset > 0 ? 1 : 0); }
    int end(int offset) const { return offset + view - (offset + view < screen ? 1 : 0); }

    int overlap(int offset, int from, int length) const {
        return std::max(0, std::min(end(offset), from + length) - std::max(first(offset), from));
    }

    // The offset nearest `at` at which [from, from + length) lies clear of the marks; where
    // there is none, the nearest at which most of [part_from, part_from + part_length) does.
    int nearest(int at, int from, int length, int part_from, int part_length) const {
        int best = -1;
        for (int o = 0; o <= max(); ++o) {
            const bool fits = first(o) <= from && from + length <= end(o);
            if (fits && (best < 0 || std::abs(o - at) < std::abs(best - at))) best = o;
        }
        if (best >= 0) return best;
        best = at;
        int most = overlap(at, part_from, part_length);
        for (int o = 0; o <= max(); ++o) {
            const int seen = overlap(o, part_from, part_length);
            if (seen > most || (seen == most && std::abs(o - at) < std::abs(best - at))) {
                best = o;
                most = seen;
            }
        }
        return best;
    }
};

// The cell of an edge nearest its middle, off its two ends, that passes the test.
template <class Test>
std::optional<int> nearest(int middle, int length, const Test& passes) {
    for (int away = 0; away < length; ++away)
        for (const int n : {middle - away, middle + away})
            if (n >= 1 && n <= length - 2 && passes(n)) return n;
    return std::nullopt;
}

}  // namespace

void Viewport::resize(int display_cols, int display_rows) {
    cols_ = std::clamp(display_cols, 1, kScreenCols);
    rows_ = std::clamp(display_rows, 1, kScreenRows);
    col_ = std::clamp(col_, 0, max_col());
    row_ = std::clamp(row_, 0, max_row());
}

Rect Viewport::clear_area_at(int col, int row) const {
    const Axis across{cols_, kScreenCols};
    const Axis down{rows_, kScreenRows};
    const int first_col = across.first(col);
    const int first_row = down.first(row);
    return {first_col, first_row, std::max(0, across.end(col) - first_col),
            std::max(0, down.end(row) - first_row)};
}

bool Viewport::scroll_by(int cols, int rows) {
    const int col = std::clamp(col_ + cols, 0, max_col());
    const int row = std::clamp(row_ + rows, 0, max_row());
    const bool moved = col != col_ || row != row_;
    col_ = col;
    row_ = row;
    return moved;
}

bool Viewport::reveal(const Rect& whole, const Rect& part) {
    if (whole.empty()) return false;
    // The two axes are independent: a list taller than the view still comes wholly into
    // view across, and its selected line into view down.
    const int col =
        Axis{cols_, kScreenCols}.nearest(col_, whole.col, whole.width, part.col, part.width);
    const int row =
        Axis{rows_, kScreenRows}.nearest(row_, whole.row, whole.height, part.row, part.height);
    const bool moved = col != col_ || row != row_;
    col_ = col;
    row_ = row;
    return moved;
}

std::vector<Viewport::Mark> Viewport::marks() const {
    std::vector<Mark> marks;
    if (row_ > 0) marks.push_back({cols_ / 2, 0, U'▲'});
    if (row_ < max_row()) marks.push_back({cols_ / 2, rows_ - 1, U'▼'});
    if (col_ > 0) marks.push_back({0, rows_ / 2, U'◀'});
    if (col_ < max_col()) marks.push_back({cols_ - 1, rows_ / 2, U'▶'});
    return marks;
}

std::vector<Viewport::Mark> Viewport::marks_on(const CellBuffer& screen,
                                               const std::vector<Mark>& before) const {
    // A mark may stand on a blank or a line of a frame; it keeps clear of the view's corners,
    // where the marks of two edges would meet.
    const auto free = [&](int col, int row) {
        const char32_t ch = screen.at(screen_col(col, row), screen_row(row)).ch;
        return ch == U' ' || (ch >= 0x2500 && ch <= 0x257F);
    };
    std::vector<Mark> marks = this->marks();
    for (Mark& mark : marks) {
        const bool across = mark.row == 0 || mark.row == rows_ - 1;
        const int length = across ? cols_ : rows_;
        const auto free_at = [&](int n) { return across ? free(n, mark.row) : free(mark.col, n); };
        // Best in a gap, free on both sides, so that it never reads as part of a word; else
        // on any free cell; else the middle after all.
        const auto in_gap = [&](int n) { return free_at(n - 1) && free_at(n) && free_at(n + 1); };
        int& at = across ? mark.col : mark.row;
        // A mark stays where it stood while that cell is still free, so that clicks on it in
        // a row find it there.
        const auto kept = std::find_if(before.begin(), before.end(), [&](const Mark& m) {
            return m.ch == mark.ch && (across ? m.col : m.row) >= 1 &&
                   (across ? m.col : m.row) <= length - 2 && free_at(across ? m.col : m.row);
        });
        if (kept != before.end())
            at = across ? kept->col : kept->row;
        else if (const auto n = nearest(at, length, in_gap))
            at = *n;
        else if (const auto m = nearest(at, length, free_at))
            at = *m;
    }
    return marks;
}

std::pair<int, int> Viewport::step_of(const Mark& mark, int cols_step, int rows_step) {
    switch (mark.ch) {
        case U'▲':
            return {0, -rows_step};
        case U'▼':
            return {0, rows_step};
        case U'◀':
            return {-cols_step, 0};
        default:
            return {cols_step, 0};
    }
}

void Viewport::cut(const CellBuffer& screen, CellBuffer& view,
                   const std::vector<Mark>& marks) const {
    if (view.cols() != cols_ || view.rows() != rows_) view = CellBuffer(cols_, rows_);
    view.reset_clip();
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < cols_; ++col) {
            const Cell& cell = screen.at(screen_col(col, row), screen_row(row));
            view.put(col, row, cell.ch, cell.attr);
        }
    for (const Mark& mark : marks) view.put(mark.col, mark.row, mark.ch, kMarkAttr);
}

}  // namespace ironmarch::forms
