#include "forms/form.h"

#include <algorithm>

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
    std::vector<Control*> order;
    for (const auto& c : controls_)
        if (c->takes_focus()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->tab_index() < b->tab_index();
    });
    return order;
}

void Form::set_focus(Control* control) {
    if (control && (!control->takes_focus() || !control->active())) return;
    if (control == focused_) return;
    if (focused_) focused_->dismiss();
    // Only the two controls change how they look.
    if (focused_) kit_.invalidate(*this, focused_->screen_rect());
    if (control) kit_.invalidate(*this, control->screen_rect());
    focused_ = control;
}

void Form::focus_next(bool backwards) {
    auto order = tab_order();
    if (order.empty()) return;
    auto n = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), focused_);
    int start = at == order.end() ? (backwards ? 0 : n - 1) : static_cast<int>(at - order.begin());
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (order[i]->active()) {
            set_focus(order[i]);
            return;
        }
    }
}

void Form::focus_left(const Control& control) {
    // A disabled frame takes the focus away from any child that held it.
    for (const Control* c = focused_; c; c = c->parent())
        if (c == &control) {
            focus_next(false);
            if (focused_ && !focused_->active()) focused_ = nullptr;
            return;
        }
}

void Form::ensure_focus() {
    if (focused_ && focused_->active()) return;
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
        if (clip.width <= 0 || clip.height <= 0) continue;
        for (const Control* p = c->parent(); p; p = p->parent())
            clip = clip.intersect(static_cast<const Frame*>(p)->inner_screen_rect());
        if (clip.width <= 0 || clip.height <= 0) continue;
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
