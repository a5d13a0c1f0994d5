#include "forms/command_button.h"

namespace ironmarch::forms {

void CommandButton::set_caption(std::u32string caption) {
    if (caption == caption_) return;  // nothing to draw again
    caption_ = std::move(caption);
    changed();
}

void CommandButton::draw(CellBuffer& screen, bool focused) const {
    Rect r = screen_rect();
    // Buttons have no fore colour of their own: black text, grey when disabled, and
    // bright white between two markers on the button with the focus.
    std::uint8_t attr = make_attr(back_colour(), active() ? (focused ? 15 : 0) : 8);
    // The blank cells keep one attribute whatever the focus, so moving the focus sends the
    // terminal only the caption row.
    screen.fill(r, U' ', make_attr(back_colour(), 0));
    int row = r.row + (r.height - 1) / 2;
    auto shown = std::u32string_view(caption_).substr(0, std::max(0, r.width));
    int col = r.col + (r.width - static_cast<int>(shown.size())) / 2;
    screen.text(col, row, shown, attr);
    if (focused) {
        screen.put(r.col, row, U'►', attr);
        screen.put(r.col + r.width - 1, row, U'◄', attr);
    }
}

void CommandButton::click(int, int) {
    if (on_click) on_click();
}

void CommandButton::right_click(int, int) {
    if (on_right_click) on_right_click();
}

bool CommandButton::key(const KeyEvent& key) {
    if (key.key == Key::Tab || key.key == Key::BackTab) return false;
    if (key.key == Key::Character && key.ch == kRightClickKey && on_right_click) {
        right_click(0, 0);
        return true;
    }
    if (on_key_down) on_key_down(key);
    if (key.key == Key::Enter || (key.key == Key::Character && key.ch == U' ')) click(0, 0);
    // Arrows, Esc and the function keys go on to move the focus or to the form.
    return key.key == Key::Character || key.key == Key::Enter;
}

}  // namespace ironmarch::forms
