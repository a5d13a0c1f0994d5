/*
 * Turns one row of a control table into a live control on a form. The row's kind picks the control
 * type to add; caption and border are applied only where that kind uses them, then colours and tab
 * place are set for all kinds alike.
 */
#include "screens/layout.h"

#include <string>

#include "forms/command_button.h"
#include "forms/dir_list_box.h"
#include "forms/drive_list_box.h"
#include "forms/file_list_box.h"
#include "forms/label.h"
#include "forms/text_box.h"

namespace ironmarch::screens {

// The reference returned is to the control the form's add gave, which place_as casts to its
// concrete type.
forms::Control& place(forms::Form& form, const ControlRow& row, forms::Frame* frame) {
    const std::string name(row.name);
    const std::u32string caption(row.caption);
    forms::Control* control = nullptr;
    // There is no default case, so a new Kind needs its own case here; otherwise control would
    // still be null below.
    switch (row.kind) {
        case Kind::Label: {
            auto& label = form.add<forms::Label>(frame, name, row.index, row.rect);
            label.set_caption(caption);
            label.set_border(row.border);
            control = &label;
            break;
        }
        case Kind::Button: {
            auto& button = form.add<forms::CommandButton>(frame, name, row.index, row.rect);
            button.set_caption(caption);
            control = &button;
            break;
        }
        case Kind::TextBox: {
            auto& box = form.add<forms::TextBox>(frame, name, row.index, row.rect);
            box.set_text(caption);
            control = &box;
            break;
        }
        // Frames and the three lists take no caption or border from their row.
        case Kind::Frame:
            control = &form.add<forms::Frame>(frame, name, row.index, row.rect);
            break;
        case Kind::DriveList:
            control = &form.add<forms::DriveListBox>(frame, name, row.index, row.rect);
            break;
        case Kind::DirList:
            control = &form.add<forms::DirListBox>(frame, name, row.index, row.rect);
            break;
        case Kind::FileList:
            control = &form.add<forms::FileListBox>(frame, name, row.index, row.rect);
            break;
    }
    control->set_back_colour(row.back);
    control->set_fore_colour(row.fore);
    // A negative tab leaves the control's tab index untouched, while 0 is a real place, as for
    // SAVE.
    if (row.tab >= 0) control->set_tab_index(row.tab);
    return *control;
}

}  // namespace ironmarch::screens
