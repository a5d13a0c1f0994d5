#include "forms/kit.h"

#include <algorithm>
#include <string>

#include "forms/message_box.h"

namespace ironmarch::forms {

IllegalFunctionCall::IllegalFunctionCall(int cf, int rf, int cn, int rn)
    : std::runtime_error("Illegal function call: the terminal has " + std::to_string(cf) + " x " +
                         std::to_string(rf) + " cells, the editor needs " + std::to_string(cn) +
                         " x " + std::to_string(rn)),
      cols_found(cf),
      rows_found(rf),
      cols_needed(cn),
      rows_needed(rn) {}

Kit::Kit(Backend& backend) : backend_(backend) {}

Kit::~Kit() = default;

void Kit::switch_to_80x50() {
    backend_.open(kScreenCols, kScreenRows);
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
    if (box_) {
        if (const auto* key = std::get_if<KeyEvent>(&event.event)) box_->key(*key);
        if (const auto* mouse = std::get_if<MouseEvent>(&event.event)) box_->mouse(*mouse);
        return;
    }
    if (const auto* key = std::get_if<KeyEvent>(&event.event)) route_key(*key);
    if (const auto* mouse = std::get_if<MouseEvent>(&event.event)) route_mouse(*mouse, event.time);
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
    if (!form) return;
    form->ensure_focus();
    Control* focused = form->focused();
    if (focused && focused->active() && focused->key(key)) return;
    switch (key.key) {
        case Key::Tab:
        case Key::BackTab:
            form->focus_next(key.key == Key::BackTab);
            return;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            form->focus_toward(key.key);
            return;
        default:
            if (form->on_key) form->on_key(key);
            return;
    }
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
            if (target && target->active())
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
    const bool all = all_dirty_ || !presented_ || box_ || overlay || overlay_shown_;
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
    if (!all_dirty_ && damage_.empty() && presented_) return;
    render();
    std::optional<CursorPos> cursor;
    if (!box_ && top()) cursor = top()->cursor();
    backend_.present(screen_, cursor);
    all_dirty_ = false;
    damage_ = {};
    presented_ = true;
}

void Kit::present_now() {
    present();
    backend_.flush();
}

}  // namespace ironmarch::forms
