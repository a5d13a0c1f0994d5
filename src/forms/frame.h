// A frame: a single-line border whose children count from inside it.
#pragma once

#include "forms/control.h"

namespace ironmarch::forms {

class Frame : public Control {
  public:
    using Control::Control;
    void draw(CellBuffer& screen, bool focused) const override;
    // The screen rectangle inside the border, where the children are placed.
    Rect inner_screen_rect() const;
};

}  // namespace ironmarch::forms
