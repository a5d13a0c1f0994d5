// The kit's view of the screen on a display smaller than the screen: what moves it.
#include "forms/kit.h"

namespace ironmarch::forms {
namespace {

// How far one turn of the wheel, or Shift with an arrow key, moves the view: as far as a
// list scrolls, and twice as many columns, since a cell is about twice as tall as wide.
constexpr int kScrollRows = 3;
constexpr int kScrollCols = 6;

}  // namespace

void Kit::resize_view(const ResizeEvent& size) {
    display_cols_ = size.cols;
    display_rows_ = size.rows;
    view_.resize(size.cols, size.rows);
    follow_ = true;
    view_moved_ = true;
}

void Kit::scrolled_by_user() {
    view_moved_ = true;
    // A drop-down list belongs beside its box, which may have left the view.
    if (Form* form = top(); form && form->focused()) form->focused()->view_moved();
}

bool Kit::scroll_view(const KeyEvent& key) {
    // Shift with an arrow key moves the view only where there is one to move: on a display
    // of the screen's size the keys go where they always went.
    if (!key.shift || !view_.scrolls()) return false;
    int cols = 0;
    int rows = 0;
    switch (key.key) {
        case Key::Up:
            rows = -kScrollRows;
            break;
        case Key::Down:
            rows = kScrollRows;
            break;
        case Key::Left:
            cols = -kScrollCols;
            break;
        case Key::Right:
            cols = kScrollCols;
            break;
        default:
            return false;
    }
    if (view_.scroll_by(cols, rows)) scrolled_by_user();
    return true;
}

void Kit::scroll_view(const MouseEvent& wheel) {
    const int step = wheel.action == MouseAction::WheelUp ? -1 : 1;
    const int cols = wheel.shift ? step * kScrollCols : 0;
    const int rows = wheel.shift ? 0 : step * kScrollRows;
    if (view_.scroll_by(cols, rows)) scrolled_by_user();
}

bool Kit::press_on_mark(const MouseEvent& mouse) {
    if (!view_.scrolls() || mouse.action != MouseAction::Press || mouse.button != MouseButton::Left)
        return false;
    // The marks where the display shows them.
    for (const Viewport::Mark& mark : marks_) {
        if (mark.col != mouse.col || mark.row != mouse.row) continue;
        // The press is the mark's: its release goes nowhere.
        clicks_.reset();
        captured_ = nullptr;
        const auto [cols, rows] = Viewport::step_of(mark, kScrollCols, kScrollRows);
        if (view_.scroll_by(cols, rows)) scrolled_by_user();
        return true;
    }
    return false;
}

void Kit::follow_focus() {
    // Never between a press and its release: the release must land where the press did.
    if (captured_) return;
    const Form* form = top();
    const Control* focused = form ? form->focused() : nullptr;
    // Another screen comes up at its top left, as far as its focus allows.
    if (form != followed_form_ && view_.scroll_by(-kScreenCols, -kScreenRows)) view_moved_ = true;
    followed_form_ = form;
    if ((focused != followed_ || follow_) && focused &&
        view_.reveal(focused->screen_rect(), focused->focus_area()))
        view_moved_ = true;
    followed_ = focused;
    follow_ = false;
}

}  // namespace ironmarch::forms
