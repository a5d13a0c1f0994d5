/*
 * Runs between the kit and the page in both directions. Inputs are taken from the page one at a
 * time and translated into events, while cells are drawn into the raster and the changed rectangle
 * is passed on. The layout is the shared state: it sizes the raster and the canvas, and it turns
 * pointer pixels into cells. open() must come first, since it gives the raster its size.
 */
#include "web/web_backend.h"

#include <algorithm>
#include <cmath>

#include "text/utf8.h"
#include "web/key_map.h"

namespace ironmarch::web {

using forms::MouseAction;
using forms::MouseButton;
using forms::MouseEvent;

// The size asked for is ignored, as the page's area decides. The raster is resized before the
// canvas, which takes its size from the raster.
void WebBackend::open(int /*cols*/, int /*rows*/) {
    layout_ = layout_for(page_.area_width(), page_.area_height());
    raster_.resize(layout_.cols, layout_.rows);
    page_.set_canvas(layout_, raster_);
}

// Returns an event only when the number of cells changes; a change of scale is dealt with here,
// and an equal layout does nothing.
std::optional<forms::Event> WebBackend::resized(double width, double height) {
    const Layout before = layout_;
    layout_ = layout_for(width, height);
    if (layout_ == before) return std::nullopt;
    const bool cells_changed = layout_.cols != before.cols || layout_.rows != before.rows;
    if (cells_changed) raster_.resize(layout_.cols, layout_.rows);
    page_.set_canvas(layout_, raster_);
    // A new scale alone shows the same pixels larger or smaller; new cells the kit fills.
    if (!cells_changed) {
        // The kit hears nothing of a new scale and so draws nothing, which is why the whole
        // existing image is shown again here.
        page_.show(raster_, {0, 0, raster_.width(), raster_.height()});
        return std::nullopt;
    }
    return forms::ResizeEvent{layout_.cols, layout_.rows};
}

MouseEvent WebBackend::mouse_at(const PageInput& input, MouseAction action) const {
    const auto cell = [](double pixels, double size, int count) {
        // At scale 2 a cell is 16 pixels wide: x = 100 falls in column 6, and x = -3 gives -1,
        // which is held to column 0. A release outside the canvas thus lands on an edge cell.
        return std::clamp(static_cast<int>(std::floor(pixels / size)), 0, count - 1);
    };
    MouseEvent mouse;
    mouse.action = action;
    mouse.col = cell(input.x, layout_.cell_width(), layout_.cols);
    mouse.row = cell(input.y, layout_.cell_height(), layout_.rows);
    mouse.shift = input.modifiers & kShift;
    mouse.button = input.right ? MouseButton::Right : MouseButton::Left;
    return mouse;
}

std::optional<forms::TimedEvent> WebBackend::event_for(const PageInput& input) {
    using Kind = PageInput::Kind;
    const forms::Millis time{static_cast<long long>(std::llround(input.time_ms))};
    std::optional<forms::Event> event;
    switch (input.kind) {
        case Kind::Key:
            // A key without a use leaves event empty, and next_event() goes on to the next input.
            if (auto key = key_event(input.text, input.modifiers)) event = *key;
            break;
        case Kind::Press:
            event = mouse_at(input, MouseAction::Press);
            break;
        case Kind::Release:
            event = mouse_at(input, MouseAction::Release);
            break;
        case Kind::WheelUp:
            event = mouse_at(input, MouseAction::WheelUp);
            break;
        case Kind::WheelDown:
            event = mouse_at(input, MouseAction::WheelDown);
            break;
        case Kind::Resize:
            event = resized(input.x, input.y);
            break;
        case Kind::Paste:
            event = forms::PasteEvent{text::decode_utf8(input.text)};
            break;
        case Kind::Show:
            if (show_directory) show_directory(input.text);
            // The lists changed under the kit: a resize to the same size draws them again.
            event = forms::ResizeEvent{layout_.cols, layout_.rows};
            break;
    }
    if (!event) return std::nullopt;
    return forms::TimedEvent{*event, time};
}

std::optional<forms::TimedEvent> WebBackend::next_event(int timeout_ms) {
    // The deadline is fixed once, so inputs that yield no event do not prolong the wait.
    const double until = timeout_ms < 0 ? 0 : page_.now_ms() + timeout_ms;
    for (;;) {
        // Stops at the first input that makes an event; later ones stay with the page for the next
        // call.
        while (auto input = page_.take_input())
            if (auto event = event_for(*input)) return event;
        const bool now_unsaved = unsaved && unsaved();
        // Before the first report unsaved_told_ is empty and equals neither true nor false, so the
        // page is told once at the start and then only on a change.
        if (unsaved_told_ != now_unsaved) page_.set_unsaved(now_unsaved);
        unsaved_told_ = now_unsaved;
        int wait = -1;
        if (timeout_ms >= 0) {
            // Rounded up, so 0.3 ms left waits 1 ms instead of ending early. With a timeout of 0
            // the queued inputs are still tried before this returns nothing.
            wait = static_cast<int>(std::ceil(until - page_.now_ms()));
            if (wait <= 0) return std::nullopt;
        }
        page_.wait_for_input(wait);
    }
}

void WebBackend::present(const forms::CellBuffer& screen, std::optional<forms::CursorPos> cursor) {
    const PixelRect changed = raster_.draw(screen, cursor);
    // When no cell differs the rectangle is empty and the page is not called.
    if (!changed.empty()) page_.show(raster_, changed);
}

}  // namespace ironmarch::web
