/*
 * Does the rectangle arithmetic and draws into the cell grid. Fills, text and borders all write
 * through put, which drops cells outside the clip, so they make no bounds checks of their own. A
 * clip stays in force until set_clip or reset_clip replaces it; set_clip does not narrow the
 * previous one.
 */
#include "forms/cell.h"

#include <algorithm>

namespace ironmarch::forms {

Rect Rect::intersect(const Rect& o) const {
    int c0 = std::max(col, o.col);
    int r0 = std::max(row, o.row);
    int c1 = std::min(col + width, o.col + o.width);
    int r1 = std::min(row + height, o.row + o.height);
    // Rectangles that do not meet give a negative difference, held at 0: columns 0 to 4 and 10 to
    // 14 give 5 - 10 = -5, so width 0.
    return {c0, r0, std::max(0, c1 - c0), std::max(0, r1 - r0)};
}

Rect Rect::unite(const Rect& o) const {
    // Without these two tests an empty rectangle at (0, 0) would stretch the union to the screen's
    // corner.
    if (empty()) return o;
    if (o.empty()) return *this;
    int c0 = std::min(col, o.col);
    int r0 = std::min(row, o.row);
    int c1 = std::max(col + width, o.col + o.width);
    int r1 = std::max(row + height, o.row + o.height);
    return {c0, r0, c1 - c0, r1 - r0};
}

CellBuffer::CellBuffer(int cols, int rows)
    : cols_(cols), rows_(rows), clip_{0, 0, cols, rows}, cells_(cols * rows) {}

void CellBuffer::set_clip(const Rect& clip) {
    // Cutting the clip to the grid keeps the index in put within cells_.
    clip_ = clip.intersect({0, 0, cols_, rows_});
}

void CellBuffer::reset_clip() {
    clip_ = {0, 0, cols_, rows_};
}

void CellBuffer::put(int col, int row, char32_t ch, std::uint8_t attr) {
    if (!clip_.contains(col, row)) return;
    // Beyond Unicode there is no character to draw; the 24 bits must not wrap it into one.
    if (ch > kLastCodePoint) ch = U'\uFFFD';
    cells_[row * cols_ + col] = {ch, attr};
}

void CellBuffer::fill(const Rect& r, char32_t ch, std::uint8_t attr) {
    for (int y = r.row; y < r.row + r.height; ++y)
        for (int x = r.col; x < r.col + r.width; ++x) put(x, y, ch, attr);
}

int CellBuffer::text(int col, int row, std::u32string_view s, std::uint8_t attr) {
    for (char32_t ch : s) put(col++, row, ch, attr);
    // Clipped characters advance col too, so the result is the same whatever the clip.
    return col;
}

void CellBuffer::border(const Rect& r, Border style, std::uint8_t attr) {
    // Below two cells in either direction, opposite sides would fall on the same cells.
    if (style == Border::None || r.width < 2 || r.height < 2) return;
    // Corners and lines: top-left, top-right, bottom-left, bottom-right, horizontal, vertical.
    static constexpr char32_t kSingle[] = {U'┌', U'┐', U'└', U'┘', U'─', U'│'};
    static constexpr char32_t kDouble[] = {U'╔', U'╗', U'╚', U'╝', U'═', U'║'};
    static constexpr char32_t kDashed[] = {U'┌', U'┐', U'└', U'┘', U'┄', U'┆'};
    const char32_t* g = style == Border::Single   ? kSingle
                        : style == Border::Double ? kDouble
                                                  : kDashed;
    int right = r.col + r.width - 1;
    int bottom = r.row + r.height - 1;
    for (int x = r.col + 1; x < right; ++x) {
        put(x, r.row, g[4], attr);
        put(x, bottom, g[4], attr);
    }
    for (int y = r.row + 1; y < bottom; ++y) {
        put(r.col, y, g[5], attr);
        put(right, y, g[5], attr);
    }
    put(r.col, r.row, g[0], attr);
    put(right, r.row, g[1], attr);
    put(r.col, bottom, g[2], attr);
    put(right, bottom, g[3], attr);
}

std::u32string CellBuffer::row_text(int row) const {
    std::u32string s;
    for (int x = 0; x < cols_; ++x) s += at(x, row).ch;
    return s;
}

}  // namespace ironmarch::forms
