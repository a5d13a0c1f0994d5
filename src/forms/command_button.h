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
    KeyDownHandler on_key_down;

    bool takes_focus() const override { return true; }
    void draw(CellBuffer& screen, bool focused) const override;
    void click(int col, int row) override;
    // Every key but Tab reaches the key-down handler; Enter and Space then click. The
    // button keeps characters and Enter; other keys go on to the focus moves and the form.
    bool key(const KeyEvent& key) override;

  private:
    std::u32string caption_;
};

}  // namespace ironmarch::forms
