// A label: static text whose carriage returns break lines, with an optional border.
#pragma once

#include <string>

#include "forms/control.h"

namespace ironmarch::forms {

class Label : public Control {
  public:
    using Control::Control;

    const std::u32string& caption() const { return caption_; }
    void set_caption(std::u32string caption);
    Border border() const { return border_; }
    void set_border(Border b);

    Handler on_click;
    Handler on_double_click;
    Handler on_right_click;

    // The key that does what a double click does, on a label with the focus.
    static constexpr char32_t kDoubleClickKey = U'+';

    bool has_double_click() const override { return true; }
    bool has_right_click() const override { return static_cast<bool>(on_right_click); }
    // A label that acts on a click takes the focus from the keyboard, never by the mouse.
    bool takes_keyboard_focus() const override;
    void draw(CellBuffer& screen, bool focused) const override;
    void click(int col, int row) override;
    void double_click(int col, int row) override;
    void right_click(int col, int row) override;
    // Under the focus the caption is not hidden by markers: the terminal cursor stands on
    // its first character.
    std::optional<CursorPos> cursor() const override;
    // Enter and Space click, kDoubleClickKey double-clicks, kRightClickKey right-clicks.
    bool key(const KeyEvent& key) override;
    // Whether the click being handled came from a key rather than the mouse: a mouse double
    // click always follows its own click, a key's double click stands alone.
    bool by_key() const { return by_key_; }

  private:
    bool act_on_key(const KeyEvent& key);

    std::u32string caption_;
    bool by_key_ = false;
    Border border_ = Border::None;
};

}  // namespace ironmarch::forms
