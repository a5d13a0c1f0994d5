// The modal message box: centred text (a carriage return starts a new line), one "OK"
// button, no title.
#pragma once

#include <string>
#include <vector>

#include "forms/cell.h"
#include "forms/event.h"

namespace ironmarch::forms {

class MessageBox {
  public:
    // Centred on the screen until placed.
    explicit MessageBox(std::u32string text);

    // Centres the box in an area of the screen: the part the display shows.
    void place(const Rect& area);

    void draw(CellBuffer& screen) const;
    // Enter, Space and Esc confirm, and so does a click on "OK"; everything else is
    // swallowed, which is what makes the box modal.
    void key(const KeyEvent& key);
    void mouse(const MouseEvent& mouse);
    bool confirmed() const { return confirmed_; }

  private:
    std::vector<std::u32string> lines_;
    Rect box_;
    Rect ok_;
    bool pressed_on_ok_ = false;
    bool confirmed_ = false;
};

}  // namespace ironmarch::forms
