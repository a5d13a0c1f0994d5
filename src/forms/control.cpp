#include "forms/control.h"

#include "forms/form.h"
#include "forms/frame.h"
#include "forms/kit.h"

namespace ironmarch::forms {

Control::Control(Form& form, Frame* parent, std::string name, int index, Rect rect)
    : form_(form), parent_(parent), name_(std::move(name)), index_(index), rect_(rect) {}

Rect Control::screen_rect() const {
    if (!parent_) return rect_;
    Rect inner = parent_->inner_screen_rect();
    return {inner.col + rect_.col, inner.row + rect_.row, rect_.width, rect_.height};
}

Kit& Control::kit() const {
    return form_.kit();
}

void Control::set_back_colour(Colour c) {
    if (back_ == (c & 0x0F)) return;  // nothing to draw again
    back_ = c & 0x0F;
    changed();
}

void Control::set_fore_colour(Colour c) {
    if (fore_ == (c & 0x0F)) return;
    fore_ = c & 0x0F;
    changed();
}

void Control::set_enabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (!on) form_.focus_left(*this);
    changed();
}

bool Control::active() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

void Control::changed() const {
    form_.kit().invalidate(form_, screen_rect());
}

std::uint8_t Control::text_attr() const {
    // Grey text tells the user that a control will not react; the back colour keeps its
    // meaning (a lost mark stays red on a disabled panel).
    return make_attr(back_, active() ? fore_ : 8);
}

void Frame::draw(CellBuffer& screen, bool) const {
    Rect r = screen_rect();
    screen.fill(r, U' ', make_attr(back_colour(), fore_colour()));
    // A frame that does not act (an absent soldier's panel) says so in its lines too, for
    // terminals that show neither its grey nor dim.
    screen.border(r, active() ? Border::Single : Border::Dashed, text_attr());
}

Rect Frame::inner_screen_rect() const {
    Rect r = screen_rect();
    return {r.col + 1, r.row + 1, r.width - 2, r.height - 2};
}

}  // namespace ironmarch::forms
