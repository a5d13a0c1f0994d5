// The part of the 80 x 50 screen that a smaller terminal shows, and the marks at its edges
// that tell the user more lies beyond.
//
// The view is as large as the display, but never larger than the screen; on a display of at
// least 80 x 50 it is the whole screen and nothing scrolls. An edge beyond which more of the
// screen lies carries a mark in its middle cell; the clear area is the view without such
// edges, and whatever has to be seen (the focus, a message box, a drop-down list) is kept in
// it, so a mark never hides it.
#pragma once

#include <utility>
#include <vector>

#include "forms/cell.h"

namespace ironmarch::forms {

class Viewport {
  public:
    // The view of the whole screen on a display of the screen's size.
    Viewport() = default;

    // A display of cols x rows: the view takes its size (at most the screen's) and keeps its
    // offset as far as the new size allows.
    void resize(int display_cols, int display_rows);
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    // Whether part of the screen lies outside the view.
    bool scrolls() const { return cols_ < kScreenCols || rows_ < kScreenRows; }

    // The screen cells shown, and those of them off the marked edges.
    Rect area() const { return {col_, row_, cols_, rows_}; }
    Rect clear_area() const { return clear_area_at(col_, row_); }

    // Moves the view by cells, as far as the screen allows; returns whether it moved.
    bool scroll_by(int cols, int rows);
    // Moves the view just enough that `whole` lies in the clear area. Where no offset gets it
    // there (it is larger than the view), as much of `part` as can be is brought in instead.
    // Returns whether the view moved.
    bool reveal(const Rect& whole, const Rect& part);

    // Keeps the screen's top row (a title) as the view's top row while the view scrolls down;
    // on a view narrower than the screen the row's last `tail` cells (the title's right end)
    // stay at the view's right end, whatever the view's column.
    void pin_top_row(bool on, int tail = 0) {
        pinned_ = on;
        tail_ = tail;
    }
    // A screen cell for a cell of the view.
    int screen_col(int view_col, int view_row) const {
        if (pinned_ && view_row == 0 && view_col >= cols_ - tail_)
            return kScreenCols - (cols_ - view_col);
        return view_col + col_;
    }
    int screen_row(int view_row) const { return pinned_ && view_row == 0 ? 0 : view_row + row_; }

    struct Mark {
        int col;  // in view cells
        int row;
        char32_t ch;
    };
    // The marks of the edges beyond which more lies, each in its edge's middle cell.
    std::vector<Mark> marks() const;
    // The marks as the view of this screen shows them: each on the cell of its edge nearest
    // the middle that is blank or part of a frame, so that no mark hides a letter; a mark
    // shown before keeps its cell while that is still free.
    std::vector<Mark> marks_on(const CellBuffer& screen,
                               const std::vector<Mark>& before = {}) const;
    // How far a click on the mark moves the view, in cells across and down.
    static std::pair<int, int> step_of(const Mark& mark, int cols_step, int rows_step);
    // Copies the shown part of the screen into view (resized to the view) and draws the marks.
    void cut(const CellBuffer& screen, CellBuffer& view, const std::vector<Mark>& marks) const;

    // The attribute of the marks: bright white on blue, a colour no screen uses.
    static constexpr std::uint8_t kMarkAttr = make_attr(1, 15);

  private:
    Rect clear_area_at(int col, int row) const;
    int max_col() const { return kScreenCols - cols_; }
    int max_row() const { return kScreenRows - rows_; }

    int cols_ = kScreenCols;
    int rows_ = kScreenRows;
    int col_ = 0;  // the screen cell at the view's top left
    int row_ = 0;
    bool pinned_ = false;  // the screen's top row stays the view's top row
    int tail_ = 0;         // and its last cells stay at the view's right end
};

}  // namespace ironmarch::forms
