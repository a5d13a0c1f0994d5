#include "forms/label.h"

namespace ironmarch::forms {

void Label::set_caption(std::u32string caption) {
    if (caption == caption_) return;  // nothing to draw again
    caption_ = std::move(caption);
    changed();
}

void Label::set_border(Border b) {
    border_ = b;
    changed();
}

bool Label::takes_keyboard_focus() const {
    return on_click || on_double_click;
}

void Label::draw(CellBuffer& screen, bool focused) const {
    Rect r = screen_rect();
    const Rect outer = screen.clip();
    std::uint8_t attr = text_attr();
    screen.fill(r, U' ', attr);
    screen.border(r, border_, attr);
    int inset = border_ == Border::None ? 0 : 1;
    Rect inside{r.col + inset, r.row + inset, r.width - 2 * inset, r.height - 2 * inset};
    screen.set_clip(screen.clip().intersect(inside));
    // A carriage return starts the next line; lines and columns beyond the label are cut.
    int row = inside.row;
    std::size_t start = 0;
    while (start <= caption_.size() && row < inside.row + inside.height) {
        std::size_t end = caption_.find(U'\r', start);
        if (end == std::u32string::npos) end = caption_.size();
        screen.text(inside.col, row++, std::u32string_view(caption_).substr(start, end - start),
                    attr);
        start = end + 1;
    }
    // The focus shows as on a button: bright white markers at both ends of the middle
    // row. The caption keeps its colours, which may be the state the label shows.
    if (focused) {
        screen.set_clip(outer);
        int mid = r.row + (r.height - 1) / 2;
        std::uint8_t marker = make_attr(back_colour(), 15);
        screen.put(r.col, mid, U'►', marker);
        if (r.width > 1) screen.put(r.col + r.width - 1, mid, U'◄', marker);
    }
}

void Label::click(int, int) {
    if (on_click) on_click(index());
}

void Label::double_click(int, int) {
    if (on_double_click) on_double_click(index());
}

bool Label::key(const KeyEvent& key) {
    if (key.key == Key::Enter || (key.key == Key::Character && key.ch == U' ')) {
        click(0, 0);
        return true;
    }
    if (key.key == Key::Character && key.ch == kDoubleClickKey && on_double_click) {
        double_click(0, 0);
        return true;
    }
    return false;
}

}  // namespace ironmarch::forms
