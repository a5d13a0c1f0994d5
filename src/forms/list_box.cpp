/*
 * Draws a scrolling list and turns presses, keys and wheel turns into a selection and a scroll
 * position, over entries that the derived class supplies. Changes to the scroll position after a
 * reset go through scroll_to(), which keeps it in range, and select() calls that to keep the
 * chosen entry visible. A press comes before its click: it selects the entry and records whether
 * one was hit, and click and double click act on that record.
 */
#include "forms/list_box.h"

#include <algorithm>

namespace ironmarch::forms {

// Both fields are reset first, so an index out of range leaves nothing selected and the list at
// its top.
void ListBox::entries_changed(int selected) {
    selected_ = -1;
    top_ = 0;
    if (selected >= 0 && selected < count()) select(selected);
    changed();
}

// An index out of range goes to the nearest entry. With 10 rows and the top at 0, selecting entry
// 15 scrolls to 6, which puts it on the last row.
void ListBox::select(int i) {
    if (count() == 0) return;
    selected_ = std::clamp(i, 0, count() - 1);
    if (selected_ < top_) scroll_to(selected_);
    if (selected_ >= top_ + visible_rows()) scroll_to(selected_ - visible_rows() + 1);
    changed();
}

void ListBox::scroll_to(int top) {
    // The last page stays full: 30 entries in 10 rows stop at top 20, and a list that fits stays
    // at 0.
    top_ = std::clamp(top, 0, std::max(0, count() - visible_rows()));
    changed();
}

void ListBox::draw(CellBuffer& screen, bool focused) const {
    Rect r = screen_rect();
    std::uint8_t attr = text_attr();
    screen.fill(r, U' ', attr);
    int text_width = r.width - (has_scroll_bar() ? 1 : 0);
    const Rect clip = screen.clip();
    for (int line = 0; line < r.height && top_ + line < count(); ++line) {
        int i = top_ + line;
        // The selection is inverted; with the focus it is bright, so the user sees where
        // the keys will act.
        std::uint8_t a = attr;
        if (i == selected_)
            a = focused ? make_attr(0, 15) : make_attr(fore_colour(), back_colour());
        // Focused without a selection: the top line lights up where the keys will start.
        if (focused && selected_ < 0 && line == 0) a = make_attr(back_colour(), 15);
        Rect row{r.col, r.row + line, text_width, 1};
        screen.fill(row, U' ', a);
        // Cuts long text before the scroll bar while staying inside the caller's clip, which the
        // next row and the bar need back.
        screen.set_clip(clip.intersect(row));
        screen.text(r.col, r.row + line, item(i), a);
        screen.set_clip(clip);
    }
    if (has_scroll_bar()) {
        int bar = r.col + r.width - 1;
        int track = r.height - 2;
        for (int y = 0; y < r.height; ++y) screen.put(bar, r.row + y, U'░', attr);
        screen.put(bar, r.row, U'▲', attr);
        screen.put(bar, r.row + r.height - 1, U'▼', attr);
        if (track > 0) {
            int range = std::max(1, count() - visible_rows());
            // With height 10, 30 entries and top 10, the thumb is 1 + 7 * 10 / 20 = 4 rows down.
            int thumb = r.row + 1 + (track - 1) * top_ / range;
            screen.put(bar, thumb, U'█', attr);
        }
    }
}

void ListBox::press(int col, int row) {
    Rect r = screen_rect();
    pressed_entry_ = false;
    if (has_scroll_bar() && col == r.col + r.width - 1) {
        if (row == r.row)
            scroll_to(top_ - 1);
        else if (row == r.row + r.height - 1)
            scroll_to(top_ + 1);
        else
            scroll_to(row - r.row < r.height / 2 ? top_ - visible_rows() : top_ + visible_rows());
        return;
    }
    int i = top_ + (row - r.row);
    // A press below the last entry keeps the selection, and its click does nothing.
    if (i >= count()) return;
    pressed_entry_ = true;
    select(i);
}

void ListBox::click(int, int) {
    if (pressed_entry_) entry_clicked();
}

void ListBox::double_click(int, int) {
    if (pressed_entry_) entry_double_clicked();
}

bool ListBox::key(const KeyEvent& key) {
    // Paging keeps one line of the previous page in view.
    int page = std::max(1, visible_rows() - 1);
    int to = selected_;
    switch (key.key) {
        case Key::Up:
            to = selected_ < 0 ? 0 : selected_ - 1;
            break;
        case Key::Down:
            to = selected_ + 1;
            break;
        case Key::PageUp:
            to = selected_ - page;
            break;
        case Key::PageDown:
            to = selected_ < 0 ? page : selected_ + page;
            break;
        case Key::Home:
            to = 0;
            break;
        case Key::End:
            to = count() - 1;
            break;
        case Key::Enter:
            // Without a selection Enter takes the lit top line, as a double click on it would.
            if (selected_ < 0 && top_ < count()) {
                select(top_);
                selection_moved();
            }
            if (selected_ >= 0) entry_double_clicked();
            return true;
        default:
            return false;
    }
    if (count() == 0) return true;
    to = std::clamp(to, 0, count() - 1);
    // At either end the key is still consumed, but selection_moved() is not called.
    if (to != selected_) {
        select(to);
        selection_moved();
    }
    return true;
}

// The selection stays put and may leave the view.
void ListBox::wheel(int lines) {
    scroll_to(top_ + lines);
}

Rect ListBox::focus_area() const {
    // The selected line where the list shows it, otherwise the top line, where the keys start.
    const Rect r = screen_rect();
    const int line = selected_ - top_;
    return {r.col, r.row + (line >= 0 && line < r.height ? line : 0), r.width, 1};
}

}  // namespace ironmarch::forms
