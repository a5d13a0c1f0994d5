// A command button: a caption centred on a block of its back colour.
#pragma once

#include <string>

#include "forms/control.h"

namespace ironmarch::forms {

class CommandButton : public Control {
  public:
    using Control::Control;

    const std::u32string& caption() const { return caption_; }
    void set_caption(std::u32string caption);

    Handler on_click;
    Handler on_right_click;
    KeyHandler on_key_down;

    bool takes_focus() const override { return true; }
    bool has_right_click() const override { return static_cast<bool>(on_right_click); }
    void draw(CellBuffer& screen, bool focused) const override;
    void click(int col, int row) override;
    void right_click(int col, int row) override;
    // Every key but Tab reaches the key-down handler as it came; Enter and Space then
    // click, and kRightClickKey right-clicks a button that has that event instead. The button keeps
    // characters and Enter; other keys go on to the focus moves and the form.
    bool key(const KeyEvent& key) override;

  private:
    std::u32string caption_;
};

}  // namespace ironmarch::forms
