/*
 * Splits a message into lines once, then sizes, paints and answers input for the box around them.
 * place() works out the box and button rectangles that draw() and mouse() share, so painting and
 * hit-testing agree. Input only ever sets confirmed_; nothing here clears it, so one object serves
 * one answer.
 */
#include "forms/message_box.h"

#include <algorithm>

namespace ironmarch::forms {

namespace {
constexpr Colour kBack = 7;  // white box, black text: readable over any form
constexpr Colour kFore = 0;
constexpr int kButtonWidth = 8;
}  // namespace

MessageBox::MessageBox(std::u32string text) {
    // A carriage return starts a new line.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(U'\r', start);
        // Empty text still gives one empty line, and "A\r\rB" gives three, the middle one blank.
        lines_.push_back(text.substr(start, end == std::u32string::npos ? end : end - start));
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    place({0, 0, kScreenCols, kScreenRows});
}

void MessageBox::place(const Rect& area) {
    std::size_t longest = 0;
    for (const auto& line : lines_) longest = std::max(longest, line.size());
    const int wanted = std::max(static_cast<int>(longest) + 6, kButtonWidth + 6);
    const int width = std::min(wanted, area.width);
    // Two text lines give height 8: borders at rows 0 and 7, text at 2 and 3, the button at 5.
    const int height = 6 + static_cast<int>(lines_.size());
    box_ = {area.col + (area.width - width) / 2, area.row + std::max(0, (area.height - height) / 2),
            width, height};
    ok_ = {box_.col + (width - kButtonWidth) / 2, box_.row + height - 3, kButtonWidth, 1};
}

void MessageBox::draw(CellBuffer& screen) const {
    std::uint8_t attr = make_attr(kBack, kFore);
    screen.fill(box_, U' ', attr);
    screen.border(box_, Border::Double, attr);
    int inner = box_.width - 2;
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        // place() may have capped the width, so a long line is cut here to stay inside the border.
        auto shown = std::u32string_view(lines_[k]).substr(0, inner);
        int col = box_.col + 1 + (inner - static_cast<int>(shown.size())) / 2;
        screen.text(col, box_.row + 2 + static_cast<int>(k), shown, attr);
    }
    // The button always has the focus: bright text on black, between markers.
    std::uint8_t button = make_attr(0, 15);
    screen.fill(ok_, U' ', button);
    screen.text(ok_.col, ok_.row, U"►", button);
    screen.text(ok_.col + ok_.width - 1, ok_.row, U"◄", button);
    screen.text(ok_.col + (ok_.width - 2) / 2, ok_.row, U"OK", button);
}

void MessageBox::key(const KeyEvent& key) {
    if (key.key == Key::Enter || key.key == Key::Escape ||
        (key.key == Key::Character && key.ch == U' '))
        confirmed_ = true;
}

void MessageBox::mouse(const MouseEvent& mouse) {
    bool on_ok = ok_.contains(mouse.col, mouse.row);
    // A press elsewhere disarms the button, so dragging onto it and releasing does not confirm.
    if (mouse.action == MouseAction::Press) pressed_on_ok_ = on_ok;
    if (mouse.action == MouseAction::Release) {
        if (pressed_on_ok_ && on_ok) confirmed_ = true;
        pressed_on_ok_ = false;
    }
}

}  // namespace ironmarch::forms
