#include "forms/form.h"

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <optional>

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
    if (control && (!control->takes_keyboard_focus() || !control->active())) return;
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

namespace {

// How far a candidate lies from the focused control in the direction of an arrow, as a
// key to compare: first whether it lies in the same column band (Up, Down) or row band
// (Left, Right), then the gap in the arrow's direction, then the offset across it.
struct Distance {
    int off_band;
    int gap;
    int across;
    auto operator<=>(const Distance&) const = default;
};

int overlap(int a_start, int a_len, int b_start, int b_len) {
    return std::min(a_start + a_len, b_start + b_len) - std::max(a_start, b_start);
}

// Twice the distance between the centres of two spans, so that it stays whole.
int centre_offset(int a_start, int a_len, int b_start, int b_len) {
    return std::abs((2 * a_start + a_len) - (2 * b_start + b_len));
}

std::optional<Distance> distance(const Rect& from, const Rect& to, Key arrow) {
    switch (arrow) {
        case Key::Up:
        case Key::Down: {
            int gap = arrow == Key::Up ? from.row - (to.row + to.height)
                                       : to.row - (from.row + from.height);
            if (gap < 0) return std::nullopt;
            // Up and Down go to the nearest row in the same columns; only where none
            // is there do they go to the nearest row at all.
            bool band = overlap(from.col, from.width, to.col, to.width) > 0;
            return Distance{band ? 0 : 1, gap,
                            centre_offset(from.col, from.width, to.col, to.width)};
        }
        case Key::Left:
        case Key::Right: {
            int gap = arrow == Key::Left ? from.col - (to.col + to.width)
                                         : to.col - (from.col + from.width);
            // Left and Right stay in the row.
            if (gap < 0 || overlap(from.row, from.height, to.row, to.height) <= 0)
                return std::nullopt;
            return Distance{0, gap, centre_offset(from.row, from.height, to.row, to.height)};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

void Form::focus_toward(Key arrow) {
    if (!focused_) {
        ensure_focus();
        return;
    }
    const Rect from = focused_->screen_rect();
    Control* best = nullptr;
    Distance best_distance{};
    for (const auto& c : controls_) {
        if (c.get() == focused_ || !c->takes_keyboard_focus() || !c->active()) continue;
        auto d = distance(from, c->screen_rect(), arrow);
        if (d && (!best || *d < best_distance)) {
            best = c.get();
            best_distance = *d;
        }
    }
    if (best) set_focus(best);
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
        if (clip.empty()) continue;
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
