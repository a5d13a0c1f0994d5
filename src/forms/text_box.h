// A one-line text box; a text longer than the box scrolls and is kept whole.
#pragma once

#include <string>

#include "forms/control.h"

namespace ironmarch::forms {

class TextBox : public Control {
  public:
    using Control::Control;

    const std::u32string& text() const { return text_; }
    // Setting the text puts the cursor at its start.
    void set_text(std::u32string text);
    std::size_t cursor_index() const { return cursor_; }

    // Raised after the user changed the text, not when a program sets it.
    Handler on_change;
    // Raised when the user turns away from the box: the focus moves on, or a press lands
    // elsewhere. The edits between two of them are one visit of the box.
    Handler on_leave;

    bool takes_focus() const override { return true; }
    bool takes_text() const override { return true; }
    void draw(CellBuffer& screen, bool focused) const override;
    std::optional<CursorPos> cursor() const override;
    void press(int col, int row) override;
    // Characters, Backspace, Delete, Left, Right, Home and End edit; Up and Down, Tab and
    // the other keys go on to move the focus.
    bool key(const KeyEvent& key) override;
    // Inserts the text at the cursor without its control characters, and no more of it
    // than the box is wide.
    void paste(std::u32string_view text) override;
    void dismiss() override;
    void view_moved() override;

  private:
    void place_cursor(std::size_t at);
    void edited();

    std::u32string text_;
    std::size_t cursor_ = 0;
    std::size_t scroll_ = 0;  // index of the first character shown
};

}  // namespace ironmarch::forms
