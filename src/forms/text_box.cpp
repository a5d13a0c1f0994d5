/*
 * Keeps a line of text, a cursor index and the index of the first visible character, and edits
 * them from keys, presses and pastes. Edits change the text first, then move the cursor through
 * place_cursor, which clamps against the new length and scrolls. This upholds scroll_ <= cursor_
 * <= text_.size(), which insertion and the unsigned subtraction in cursor() rely on. User edits
 * also end in edited(), while set_text bypasses it.
 */
#include "forms/text_box.h"

#include <algorithm>

namespace ironmarch::forms {

void TextBox::set_text(std::u32string text) {
    text_ = std::move(text);
    cursor_ = 0;
    scroll_ = 0;
    changed();
}

void TextBox::place_cursor(std::size_t at) {
    cursor_ = std::min(at, text_.size());
    // Keep the cursor inside the box: it may stand one past the last character.
    auto width = static_cast<std::size_t>(std::max(1, rect().width));
    if (cursor_ < scroll_) scroll_ = cursor_;
    // With width 10 and scroll_ 0, moving to index 10 gives scroll_ 1, so the cursor lands in the
    // last column.
    if (cursor_ >= scroll_ + width) scroll_ = cursor_ - width + 1;
    changed();
}

void TextBox::edited() {
    if (on_change) on_change();
}

void TextBox::draw(CellBuffer& screen, bool) const {
    Rect r = screen_rect();
    std::uint8_t attr = text_attr();
    screen.fill(r, U' ', attr);
    // substr throws when its start lies past the end, hence the min.
    screen.text(r.col, r.row, std::u32string_view(text_).substr(std::min(scroll_, text_.size())),
                attr);
}

std::optional<CursorPos> TextBox::cursor() const {
    Rect r = screen_rect();
    return CursorPos{r.col + static_cast<int>(cursor_ - scroll_), r.row};
}

void TextBox::press(int col, int) {
    // A press left of the box counts as its first column. With scroll_ 5 and the box at column 20,
    // a press at column 23 gives index 8.
    place_cursor(scroll_ + static_cast<std::size_t>(std::max(0, col - screen_rect().col)));
}

void TextBox::paste(std::u32string_view text) {
    const auto room = static_cast<std::size_t>(std::max(0, rect().width));
    std::u32string kept;
    for (char32_t ch : text) {
        // Skipped control characters use up no room, and a box of zero width takes nothing.
        if (kept.size() == room) break;
        if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) continue;  // tabs, line ends and the like
        kept.push_back(ch);
    }
    if (kept.empty()) return;
    text_.insert(cursor_, kept);
    place_cursor(cursor_ + kept.size());
    // One call for the whole paste, however many characters went in.
    edited();
}

void TextBox::view_moved() {
    // Typing goes on where the cursor stands; only the visit, one undo step, ends.
    if (on_leave) on_leave();
}

void TextBox::dismiss() {
    // A box the user turned away from shows its text from the start, as a set text does.
    if (cursor_ != 0 || scroll_ != 0) {
        cursor_ = 0;
        scroll_ = 0;
        changed();
    }
    if (on_leave) on_leave();
}

bool TextBox::key(const KeyEvent& key) {
    switch (key.key) {
        case Key::Character:
            text_.insert(cursor_, 1, key.ch);
            place_cursor(cursor_ + 1);
            edited();
            return true;
        case Key::Backspace:
            if (cursor_ > 0) {
                text_.erase(cursor_ - 1, 1);
                place_cursor(cursor_ - 1);
                edited();
            }
            return true;
        case Key::Delete:
            if (cursor_ < text_.size()) {
                text_.erase(cursor_, 1);
                edited();
            }
            place_cursor(cursor_);
            return true;
        case Key::Left:
            // At index 0 the key is still consumed.
            if (cursor_ > 0) place_cursor(cursor_ - 1);
            return true;
        case Key::Right:
            // Relies on place_cursor to stop at the end of the text.
            place_cursor(cursor_ + 1);
            return true;
        case Key::Home:
            place_cursor(0);
            return true;
        case Key::End:
            place_cursor(text_.size());
            return true;
        default:
            return false;
    }
}

}  // namespace ironmarch::forms
