// A form's controls as one table: a row per control with its design name and index, its
// kind, its rectangle, colours, caption and place in the tab order.
#pragma once

#include <string_view>

#include "forms/form.h"
#include "forms/frame.h"

namespace ironmarch::screens {

enum class Kind { Label, Button, TextBox, Frame, DriveList, DirList, FileList };

struct ControlRow {
    std::string_view name;  // the design name, by which Form::find finds the control again
    int index;
    Kind kind;
    forms::Rect rect;  // in its container: the form, or the inside of its frame
    forms::Colour back;
    forms::Colour fore;
    std::u32string_view caption = U"";  // a label's or button's caption, a text box's text
    int tab = -1;                       // place in the tab order, for controls that take focus
    forms::Border border = forms::Border::None;
};

// Creates the control of a row on the form, inside a frame where one is given.
forms::Control& place(forms::Form& form, const ControlRow& row, forms::Frame* frame = nullptr);

// The same, as the type its kind gives; a row of another kind is a fault of the table.
template <class C>
C& place_as(forms::Form& form, const ControlRow& row, forms::Frame* frame = nullptr) {
    return dynamic_cast<C&>(place(form, row, frame));
}

// A row moved by whole cells and given another index: one row of a repeated panel.
constexpr ControlRow moved(ControlRow row, int index, int cols, int rows, int tab = -1) {
    row.index = index;
    row.rect.col += cols;
    row.rect.row += rows;
    if (tab >= 0) row.tab = tab;
    return row;
}

}  // namespace ironmarch::screens
