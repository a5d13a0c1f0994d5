// The kit's help with the keys: the card of the screen in view, and the key bar below it.
#include "forms/kit.h"

namespace ironmarch::forms {
namespace {

// The key bar in the style of a file manager's: the key bright on black, what it does black
// on cyan, the rest of the row black.
constexpr std::uint8_t kBarKeyAttr = make_attr(0, 15);
constexpr std::uint8_t kBarActionAttr = make_attr(3, 0);
constexpr std::uint8_t kBarAttr = make_attr(0, 7);

}  // namespace

bool Kit::key_card_key(const KeyEvent& key) const {
    return (key.key == Key::Character && key.ch == U'?') || (key.key == Key::F1 && key.shift);
}

bool Kit::key_bar_shown() const {
    const Form* form = top();
    return display_rows_ > kScreenRows && display_cols_ >= kScreenCols && form &&
           !form->key_bar.empty();
}

const CellBuffer& Kit::with_key_bar() {
    if (bar_cells_.cols() != kScreenCols || bar_cells_.rows() != kScreenRows + 1)
        bar_cells_ = CellBuffer(kScreenCols, kScreenRows + 1);
    bar_cells_.reset_clip();
    for (int row = 0; row < kScreenRows; ++row)
        for (int col = 0; col < kScreenCols; ++col) {
            const Cell& cell = screen_.at(col, row);
            bar_cells_.put(col, row, cell.ch, cell.attr);
        }
    const Rect bar{0, kScreenRows, kScreenCols, 1};
    bar_cells_.fill(bar, U' ', kBarAttr);
    bar_cells_.set_clip(bar);
    int col = 0;
    for (const Form::KeyName& entry : top()->key_bar) {
        col = bar_cells_.text(col, kScreenRows, entry.key, kBarKeyAttr);
        col = bar_cells_.text(col, kScreenRows, entry.action, kBarActionAttr);
        col = bar_cells_.text(col, kScreenRows, U" ", kBarAttr);
    }
    bar_cells_.reset_clip();
    return bar_cells_;
}

}  // namespace ironmarch::forms
