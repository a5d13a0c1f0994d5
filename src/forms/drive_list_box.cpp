/*
 * Draws a one-row box and, while open_ is set, a drop-down list over other controls. Opening takes
 * the choices from the drives callback; presses, keys and the wheel then move highlight_, and a
 * click or Enter goes through pick(), which closes the list and hands the choice to set_drive().
 * Drawing and mouse hits share the geometry of overlay() and first_shown(), so the line under the
 * pointer is the one picked.
 */
#include "forms/drive_list_box.h"

#include <algorithm>

#include "forms/kit.h"
#include "text/utf8.h"

namespace ironmarch::forms {

void DriveListBox::set_drive(const std::string& drive) {
    if (drive == drive_) return;
    drive_ = drive;
    changed();
    // Runs last, so a handler that reads drive() gets the new one.
    if (on_change) on_change();
}

void DriveListBox::follow(const std::string& drive) {
    drive_ = drive;
    changed();
}

void DriveListBox::draw(CellBuffer& screen, bool focused) const {
    Rect r = screen_rect();
    std::uint8_t attr = focused ? make_attr(0, 15) : text_attr();
    screen.fill(r, U' ', attr);
    screen.text(r.col, r.row, text::decode_utf8(drive_), attr);
    screen.put(r.col + r.width - 1, r.row, U'▼', attr);
}

std::optional<Rect> DriveListBox::overlay() const {
    if (!open_) return std::nullopt;
    // Below the box, or above it where the part of the screen in view has more room there;
    // as many lines as fit in view, the list scrolling through the rest.
    const Rect r = screen_rect();
    const Rect view = kit().visible_area();
    const int wanted = std::min(kMaxRows, static_cast<int>(choices_.size()));
    const int below = view.row + view.height - (r.row + 1);
    const int above = r.row - view.row;
    // With 50 rows in view from row 0, a box on row 40 and 12 choices, below is 9 and above is 40,
    // so the list takes rows 28 to 39.
    const bool down = below >= wanted || below >= above;
    const int rows = std::min(wanted, std::max(1, down ? below : above));
    return Rect{r.col, down ? r.row + 1 : r.row - rows, r.width, rows};
}

int DriveListBox::first_shown() const {
    // The highlight stays in the lines shown, however many the view leaves room for.
    const int rows = overlay() ? overlay()->height : kMaxRows;
    // Moves top_ only as far as needed: with 12 rows, top_ 0 and highlight_ 15, the list starts at
    // 4 and shows 4 to 15.
    return std::clamp(top_, std::max(0, highlight_ - rows + 1), std::max(0, highlight_));
}

void DriveListBox::draw_overlay(CellBuffer& screen) const {
    Rect o = *overlay();
    const int top = first_shown();
    for (int line = 0; line < o.height; ++line) {
        int i = top + line;
        std::uint8_t attr = i == highlight_ ? make_attr(0, 15) : make_attr(7, 0);
        Rect row{o.col, o.row + line, o.width, 1};
        screen.fill(row, U' ', attr);
        screen.set_clip(row);
        screen.text(o.col, o.row + line, text::decode_utf8(choices_[i]), attr);
        screen.reset_clip();
    }
}

void DriveListBox::open_list() {
    choices_ = drives ? drives() : std::vector<std::string>{};
    auto at = std::find(choices_.begin(), choices_.end(), drive_);
    top_ = 0;
    // Set before highlight(), because first_shown() uses the list's real height only while it is
    // open.
    open_ = true;
    highlight(at == choices_.end() ? 0 : static_cast<int>(at - choices_.begin()));
}

void DriveListBox::highlight(int i) {
    int n = static_cast<int>(choices_.size());
    highlight_ = std::clamp(i, 0, std::max(0, n - 1));
    top_ = first_shown();
    changed();
}

void DriveListBox::pick(int i) {
    // Closed before set_drive(), so the Change handler finds is_open() false; picking the current
    // drive just closes the list.
    open_ = false;
    changed();
    if (i >= 0 && i < static_cast<int>(choices_.size())) set_drive(choices_[i]);
}

void DriveListBox::dismiss() {
    if (!open_) return;
    open_ = false;
    changed();
}

void DriveListBox::press(int col, int row) {
    press_opened_ = false;
    if (auto o = overlay(); o && o->contains(col, row)) {
        highlight(first_shown() + row - o->row);
        return;
    }
    if (open_) {
        dismiss();
    } else {
        open_list();
        press_opened_ = true;
    }
}

void DriveListBox::click(int col, int row) {
    // A press on the box released over the list it has just opened picks nothing: a choice needs a
    // press of its own.
    if (auto o = overlay(); o && o->contains(col, row) && !press_opened_)
        pick(first_shown() + row - o->row);
}

bool DriveListBox::key(const KeyEvent& key) {
    if (!open_) {
        bool opens = key.key == Key::Enter || key.key == Key::Down ||
                     (key.key == Key::Character && key.ch == U' ');
        if (opens) open_list();
        return opens;
    }
    switch (key.key) {
        case Key::Up:
            highlight(highlight_ - 1);
            return true;
        case Key::Down:
            highlight(highlight_ + 1);
            return true;
        case Key::Home:
        case Key::PageUp:
            highlight(0);
            return true;
        case Key::End:
        case Key::PageDown:
            highlight(static_cast<int>(choices_.size()) - 1);
            return true;
        case Key::Enter:
            pick(highlight_);
            return true;
        case Key::Escape:
            dismiss();
            return true;
        case Key::Tab:
        case Key::BackTab:
            // False lets the kit go on to move the focus with this key.
            dismiss();
            return false;
        default:
            // An open list keeps all other keys, so Left and Right do not move the focus away.
            return true;
    }
}

void DriveListBox::wheel(int lines) {
    // The kit passes 3 or -3, but only the sign counts: one entry per wheel event.
    if (open_) highlight(highlight_ + (lines > 0 ? 1 : -1));
}

}  // namespace ironmarch::forms
