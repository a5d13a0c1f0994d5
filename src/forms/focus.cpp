#include "forms/focus.h"

#include <algorithm>
#include <compare>
#include <cstdlib>
#include <optional>

#include "forms/form.h"

namespace ironmarch::forms {

std::vector<Control*> tab_order(const std::vector<std::unique_ptr<Control>>& controls) {
    std::vector<Control*> order;
    for (const auto& c : controls)
        if (c->takes_focus()) order.push_back(c.get());
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->tab_index() < b->tab_index();
    });
    return order;
}

Control* next_in_tab_order(const std::vector<Control*>& order, const Control* from,
                           bool backwards) {
    if (order.empty()) return nullptr;
    auto n = static_cast<int>(order.size());
    auto at = std::find(order.begin(), order.end(), from);
    int start = at == order.end() ? (backwards ? 0 : n - 1) : static_cast<int>(at - order.begin());
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (order[i]->active()) return order[i];
    }
    return nullptr;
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

Control* nearest_toward(const std::vector<std::unique_ptr<Control>>& controls, const Control& from,
                        Key arrow) {
    const Rect from_rect = from.screen_rect();
    Control* best = nullptr;
    Distance best_distance{};
    for (const auto& c : controls) {
        if (c.get() == &from || !c->takes_keyboard_focus() || !c->active()) continue;
        auto d = distance(from_rect, c->screen_rect(), arrow);
        if (d && (!best || *d < best_distance)) {
            best = c.get();
            best_distance = *d;
        }
    }
    return best;
}

bool move_focus(Form& form, Key key) {
    switch (key) {
        case Key::Tab:
        case Key::BackTab:
            form.focus_next(key == Key::BackTab);
            return true;
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            if (!form.focused()) {
                form.ensure_focus();
            } else if (Control* to = nearest_toward(form.controls(), *form.focused(), key)) {
                form.set_focus(to);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace ironmarch::forms
