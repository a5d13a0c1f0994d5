#include "forms/kit.h"

#include <algorithm>
#include <string>

#include "forms/focus.h"
#include "forms/message_box.h"

namespace ironmarch::forms {

Kit::Kit(Backend& backend) : backend_(backend) {}

Kit::~Kit() = default;

void Kit::switch_to_80x50() {
    backend_.open(kScreenCols, kScreenRows);
    display_cols_ = backend_.cols();
    display_rows_ = backend_.rows();
    view_.resize(display_cols_, display_rows_);
}

Form& Kit::create_form(std::string name, Colour back, Colour fore) {
    forms_.push_back(std::make_unique<Form>(*this, std::move(name), back, fore));
    return *forms_.back();
}

void Kit::show(Form& form) {
    // A press before the change of screens and one after it are never a double click.
    clicks_.reset();
    std::erase(z_order_, &form);
    z_order_.push_back(&form);
    form.ensure_focus();
    invalidate();
}

void Kit::hide(Form& form) {
    clicks_.reset();
    std::erase(z_order_, &form);
    if (captured_ && &captured_->form() == &form) captured_ = nullptr;
    invalidate();
}

bool Kit::shown(const Form& form) const {
    return std::find(z_order_.begin(), z_order_.end(), &form) != z_order_.end();
}

Form* Kit::top() const {
    return z_order_.empty() ? nullptr : z_order_.back();
}

void Kit::set_focus(Control& control) {
    control.form().set_focus(&control);
}

void Kit::message_box(std::u32string text) {
    // A plain nested loop: the handler that asked for the box resumes when it is confirmed.
    box_ = std::make_unique<MessageBox>(std::move(text));
    captured_ = nullptr;
    clicks_.reset();
    invalidate();
    present();
    while (!ended_ && !box_->confirmed()) {
        auto event = backend_.next_event(-1);
        if (event) dispatch(*event);
    }
    box_.reset();
    invalidate();
    present();
}

void Kit::invalidate(const Form& form, const Rect& area) {
    // Forms fill the whole screen: changes on one below the top do not show.
    if (&form == top()) damage_ = damage_.unite(area);
}

void Kit::end(int status) {
    if (ended_) return;
    ended_ = true;
    exit_status_ = status;
}

int Kit::run() {
    present();
    while (!ended_) {
        auto event = backend_.next_event(-1);
        if (event) dispatch(*event);
    }
    return exit_status_;
}

void Kit::dispatch(const TimedEvent& event) {
    route(event);
    present();
}

void Kit::route(const TimedEvent& event) {
    if (const auto* signal = std::get_if<SignalEvent>(&event.event)) {
        end(128 + signal->signal);
        return;
    }
    if (const auto* size = std::get_if<ResizeEvent>(&event.event)) {
        resize_view(*size);
        return;
    }
    // The mouse on the screen cell drawn where the pointer is.
    std::optional<MouseEvent> mouse;
    if (const auto* at = std::get_if<MouseEvent>(&event.event)) {
        if (!box_ && press_on_mark(*at)) return;
        mouse = *at;
        mouse->col = view_.screen_col(at->col, at->row);
        mouse->row = view_.screen_row(at->row);
    }
    if (box_) {
        if (const auto* key = std::get_if<KeyEvent>(&event.event)) box_->key(*key);
        if (mouse) box_->mouse(*mouse);
        return;
    }
    if (const auto* key = std::get_if<KeyEvent>(&event.event)) route_key(*key);
    if (mouse) route_mouse(*mouse, event.time);
    if (const auto* paste = std::get_if<PasteEvent>(&event.event)) route_paste(*paste);
}

void Kit::route_paste(const PasteEvent& paste) {
    // Pasted text is for the focused name box only, never keys for other controls.
    Form* form = top();
    if (!form) return;
    Control* focused = form->focused();
    if (focused && focused->active()) focused->paste(paste.text);
}

void Kit::route_key(const KeyEvent& key) {
    Form* form = top();
    if (!form || scroll_view(key)) return;
    follow_ = true;  // whatever the key did, the focus is to be seen
    form->ensure_focus();
    Control* focused = form->focused();
    // '?' is a character for a box that takes text; Shift-F1 is the card's everywhere.
    const bool typed =
        key.key == Key::Character && focused && focused->active() && focused->takes_text();
    if (!typed && key_card_key(key) && !form->key_card.empty()) {
        message_box(form->key_card);
        return;
    }
    if (focused && focused->active() && focused->key(key)) return;
    if (move_focus(*form, key.key)) return;
    if (form->on_key) form->on_key(key);
}

void Kit::route_mouse(const MouseEvent& mouse, Millis time) {
    Form* form = top();
    if (!form) return;
    Control* target = form->hit(mouse.col, mouse.row);
    switch (mouse.action) {
        case MouseAction::Press: {
            if (mouse.button == MouseButton::Right) {
                press_right(target);
                return;
            }
            // A drop-down list closes when the user presses anywhere outside it.
            if (Control* focused = form->focused(); focused && focused != target)
                focused->dismiss();
            if (!target || !target->active()) {
                clicks_.reset();
                captured_ = nullptr;
                return;
            }
            if (target->takes_focus()) form->set_focus(target);
            followed_ = form->focused();  // in view where the user pressed: it stays put
            captured_press_ = clicks_.press(target, target->has_double_click(), time);
            captured_ = target;
            captured_button_ = MouseButton::Left;
            target->press(mouse.col, mouse.row);
            return;
        }
        case MouseAction::Release: {
            // The release belongs to the control that saw the press.
            Control* pressed = captured_;
            captured_ = nullptr;
            if (!pressed || pressed != target || !pressed->active()) return;
            if (captured_button_ == MouseButton::Right)
                pressed->right_click(mouse.col, mouse.row);
            else if (captured_press_ == ClickTracker::Press::Double)
                pressed->double_click(mouse.col, mouse.row);
            else
                pressed->click(mouse.col, mouse.row);
            return;
        }
        case MouseAction::WheelUp:
        case MouseAction::WheelDown:
            // Over a list the wheel scrolls the list, anywhere else the view.
            if (!target || !target->takes_wheel())
                scroll_view(mouse);
            else if (target->active())
                target->wheel(mouse.action == MouseAction::WheelUp ? -3 : 3);
            return;
    }
}

void Kit::press_right(Control* target) {
    // Every right press counts on its own: never half of a double click.
    clicks_.reset();
    captured_ = nullptr;
    // Only a control that acts on the right button notices it, and takes the focus as a
    // left press gives it; a right click anywhere else does nothing.
    if (!target || !target->active() || !target->has_right_click()) return;
    if (target->takes_focus()) target->form().set_focus(target);
    captured_ = target;
    captured_button_ = MouseButton::Right;
}

void Kit::render() {
    screen_.reset_clip();
    Form* form = top();
    // A drop-down list that opens or closes, and the message box, cover other controls:
    // then the whole screen is drawn again.
    const bool overlay = form && form->has_overlay();
    const bool all = all_dirty_ || box_ || overlay || overlay_shown_;
    overlay_shown_ = overlay;
    if (form && all)
        form->draw(screen_);  // forms fill the whole screen: only the top one shows
    else if (form)
        form->draw(screen_, damage_);
    else
        screen_.fill({0, 0, screen_.cols(), screen_.rows()}, U' ', make_attr(0, 7));
    if (box_) box_->draw(screen_);
}

void Kit::present() {
    view_.pin_top_row(top() && top()->pins_top_row, top() ? top()->pinned_tail : 0);
    follow_focus();
    if (!all_dirty_ && damage_.empty() && !view_moved_) return;
    if (box_) box_->place(visible_area());
    render();
    std::optional<CursorPos> cursor;
    if (!box_ && top()) cursor = top()->cursor();
    if (!view_.scrolls()) {
        backend_.present(key_bar_shown() ? with_key_bar() : screen_, cursor);
    } else {
        // The display shows the view's part of the screen, the cursor only where it is clear.
        marks_ = view_.marks_on(screen_, marks_);
        view_.cut(screen_, view_cells_, marks_);
        const Rect clear = view_.clear_area();
        if (cursor && !clear.contains(cursor->col, cursor->row)) cursor.reset();
        if (cursor)
            cursor = CursorPos{cursor->col - view_.area().col, cursor->row - view_.area().row};
        backend_.present(view_cells_, cursor);
    }
    view_moved_ = false;
    all_dirty_ = false;
    damage_ = {};
}

void Kit::present_now() {
    present();
    backend_.flush();
}

}  // namespace ironmarch::forms
