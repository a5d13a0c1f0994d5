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

namespace {

// The caption of a focused label in reverse video: its back colour becomes the text's and
// its fore colour the ground, so both colours still show whatever state they stand for.
// Where both are one hue in two brightnesses (light green on green), terminals of eight
// colours would show the same colour twice: then the text is black on a bright ground, or
// bright white on a dark one.
std::uint8_t reversed(std::uint8_t attr) {
    const Colour ground = attr & 0x0F;  // the label's fore colour
    Colour text = attr >> 4;            // the label's back colour
    if ((text & 7) == (ground & 7)) text = ground >= 8 ? 0 : 15;
    return make_attr(ground, text);
}

}  // namespace

void Label::draw(CellBuffer& screen, bool focused) const {
    Rect r = screen_rect();
    std::uint8_t attr = text_attr();
    screen.fill(r, U' ', attr);
    screen.border(r, border_, attr);
    int inset = border_ == Border::None ? 0 : 1;
    Rect inside{r.col + inset, r.row + inset, r.width - 2 * inset, r.height - 2 * inset};
    screen.set_clip(screen.clip().intersect(inside));
    // The focus shows as the caption in reverse video: no marker covers a letter.
    const std::uint8_t caption_attr = focused ? reversed(attr) : attr;
    // A carriage return starts the next line; lines and columns beyond the label are cut.
    int row = inside.row;
    std::size_t start = 0;
    while (start <= caption_.size() && row < inside.row + inside.height) {
        std::size_t end = caption_.find(U'\r', start);
        if (end == std::u32string::npos) end = caption_.size();
        screen.text(inside.col, row++, std::u32string_view(caption_).substr(start, end - start),
                    caption_attr);
        start = end + 1;
    }
}

std::optional<CursorPos> Label::cursor() const {
    Rect r = screen_rect();
    int inset = border_ == Border::None ? 0 : 1;
    return CursorPos{r.col + inset, r.row + inset};
}

void Label::click(int, int) {
    if (on_click) on_click();
}

void Label::double_click(int, int) {
    if (on_double_click) on_double_click();
}

void Label::right_click(int, int) {
    if (on_right_click) on_right_click();
}

bool Label::key(const KeyEvent& key) {
    by_key_ = true;
    const bool acted = act_on_key(key);
    by_key_ = false;
    return acted;
}

bool Label::act_on_key(const KeyEvent& key) {
    if (key.key == Key::Enter || (key.key == Key::Character && key.ch == U' ')) {
        click(0, 0);
        return true;
    }
    if (key.key == Key::Character && key.ch == kDoubleClickKey && on_double_click) {
        double_click(0, 0);
        return true;
    }
    if (key.key == Key::Character && key.ch == kRightClickKey && on_right_click) {
        right_click(0, 0);
        return true;
    }
    return false;
}

}  // namespace ironmarch::forms
