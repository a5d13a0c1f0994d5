/*
 * Holds a form's controls in the order they were made, and that order is also the stacking order:
 * drawing goes forwards, so later controls cover earlier ones, and hit testing goes backwards.
 * Focus moves go through set_focus, which marks the affected rectangles with the kit for a later
 * draw. Open overlays come last in a full draw and first in a hit test.
 */
#include "forms/form.h"

#include <optional>

#include "forms/focus.h"
#include "forms/frame.h"
#include "forms/kit.h"

namespace ironmarch::forms {

Form::Form(Kit& kit, std::string name, Colour back, Colour fore)
    : kit_(kit), name_(std::move(name)), back_(back), fore_(fore) {}

Control* Form::find(std::string_view name, int index) const {
    for (const auto& c : controls_)
        if (c->name() == name && c->index() == index) return c.get();
    return nullptr;
}

// Overlays get a pass of their own because an open list can cover controls made after its owner.
Control* Form::hit(int col, int row) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        auto over = (*it)->overlay();
        if (over && over->contains(col, row)) return it->get();
    }
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
        if ((*it)->screen_rect().contains(col, row)) return it->get();
    return nullptr;
}

std::vector<Control*> Form::tab_order() const {
    return forms::tab_order(controls_);
}

// A control that can't take the focus leaves it where it is, while nullptr clears it.
void Form::set_focus(Control* control) {
    if (control && (!control->takes_keyboard_focus() || !control->active())) return;
    if (control == focused_) return;
    if (focused_) focused_->dismiss();
    // Only the two controls change how they look.
    if (focused_) kit_.invalidate(*this, focused_->screen_rect());
    if (control) kit_.invalidate(*this, control->screen_rect());
    focused_ = control;
}

void Form::focus_next(bool backwards) {
    if (Control* next = next_in_tab_order(tab_order(), focused_, backwards)) set_focus(next);
}

void Form::focus_left(const Control& control) {
    // A disabled frame takes the focus away from any child that held it.
    for (const Control* c = focused_; c; c = c->parent())
        if (c == &control) {
            // With no other active control to go to, the focus is still on a disabled one, so it
            // is cleared.
            focus_next(false);
            if (focused_ && !focused_->active()) focused_ = nullptr;
            return;
        }
}

void Form::ensure_focus() {
    if (focused_ && focused_->active()) return;
    // Clearing first makes the search start at the beginning of the tab order, not after the
    // inactive control.
    focused_ = nullptr;
    focus_next(false);
}

void Form::draw(CellBuffer& screen) const {
    draw(screen, {0, 0, screen.cols(), screen.rows()});
    for (const auto& c : controls_)
        if (c->overlay()) c->draw_overlay(screen);
}

void Form::draw(CellBuffer& screen, const Rect& area) const {
    screen.set_clip(area);
    screen.fill(area, U' ', make_attr(back_, fore_));
    for (const auto& c : controls_) {
        // A control never draws outside its own rectangle or the inside of its frame.
        Rect clip = c->screen_rect().intersect(area);
        if (clip.empty()) continue;
        // The cast relies on add() accepting only a Frame as parent. Each enclosing frame narrows
        // the clip further.
        for (const Control* p = c->parent(); p; p = p->parent())
            clip = clip.intersect(static_cast<const Frame*>(p)->inner_screen_rect());
        if (clip.empty()) continue;
        screen.set_clip(clip);
        c->draw(screen, c.get() == focused_);
    }
    screen.reset_clip();
}

bool Form::has_overlay() const {
    for (const auto& c : controls_)
        if (c->overlay()) return true;
    return false;
}

std::optional<CursorPos> Form::cursor() const {
    if (!focused_) return std::nullopt;
    return focused_->cursor();
}

}  // namespace ironmarch::forms
