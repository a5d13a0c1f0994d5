// Decides whether a mouse press begins a click or completes a double click.
#pragma once

#include "forms/event.h"

namespace ironmarch::forms {

class Control;

class ClickTracker {
  public:
    static constexpr Millis kDoubleClickTime{500};

    enum class Press { Single, Double };

    // A press on a control at a time. A second press on the same control within the
    // double-click time is a double click, but only on a control that has that event;
    // the press after a double click starts afresh.
    Press press(const Control* control, bool has_double_click, Millis time);
    // A press that reached no active control breaks any pending double click.
    void reset() { last_ = nullptr; }

  private:
    const Control* last_ = nullptr;
    Millis last_time_{0};
};

}  // namespace ironmarch::forms
