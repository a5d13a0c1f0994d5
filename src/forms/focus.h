// Where the keyboard moves the focus: Tab and Shift-Tab along the tab order, the arrows to
// the nearest control in their direction.
#pragma once

#include <memory>
#include <vector>

#include "forms/control.h"

namespace ironmarch::forms {

class Form;

// The controls that take the focus, by tab index (controls of the same index in the order
// they were made).
std::vector<Control*> tab_order(const std::vector<std::unique_ptr<Control>>& controls);

// The next active control after from in the order (before it, backwards), round the end;
// without from, the first (the last). nullptr when none is active.
Control* next_in_tab_order(const std::vector<Control*>& order, const Control* from, bool backwards);

// The nearest active control from the one focused in the direction of an arrow key,
// labels included: Up and Down prefer a control in the same columns, Left and Right stay
// in the row. nullptr when there is none.
Control* nearest_toward(const std::vector<std::unique_ptr<Control>>& controls, const Control& from,
                        Key arrow);

// Tab, Shift-Tab and the arrow keys move the form's focus; returns whether the key was one
// of them.
bool move_focus(Form& form, Key key);

}  // namespace ironmarch::forms
