// The one driver of headless tests: mouse and key events with explicit times, at screen
// cells or at the controls themselves, either dispatched to a kit at once or queued for the
// kit to read when it waits for an event itself (its loop, a message box).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "forms/control.h"
#include "forms/kit.h"

namespace ironmarch::testing {

class EventDriver {
  public:
    // Each event dispatched to the kit at once.
    explicit EventDriver(forms::Kit& kit)
        : send_([&kit](const forms::TimedEvent& e) { kit.dispatch(e); }) {}
    // Each event queued, for a backend to hand to the kit when it asks for one.
    explicit EventDriver(std::deque<forms::TimedEvent>& queue)
        : send_([&queue](const forms::TimedEvent& e) {
              // Assigned in place: g++ 12 takes a moved variant holding a string for
              // uninitialised.
              forms::TimedEvent& queued = queue.emplace_back();
              queued.event = e.event;
              queued.time = e.time;
          }) {}

    // At an explicit time in milliseconds.
    void press(int col, int row, int at_ms) { mouse(forms::MouseAction::Press, col, row, at_ms); }
    void release(int col, int row, int at_ms) {
        mouse(forms::MouseAction::Release, col, row, at_ms);
    }
    // A press and, 50 ms later, its release.
    void click(int col, int row, int at_ms) {
        press(col, row, at_ms);
        release(col, row, at_ms + 50);
    }
    // Two clicks 100 ms apart: a double click where the control has one.
    void double_click(int col, int row, int at_ms) {
        click(col, row, at_ms);
        click(col, row, at_ms + 100);
    }

    // A press and release of the right button, a second after the last event.
    void right_click(int col, int row) {
        const int at_ms = next();
        mouse(forms::MouseAction::Press, col, row, at_ms, forms::MouseButton::Right);
        mouse(forms::MouseAction::Release, col, row, at_ms + 50, forms::MouseButton::Right);
    }
    void right_click(const forms::Control& control) {
        const forms::Rect r = control.screen_rect();
        right_click(r.col + r.width / 2, r.row + r.height / 2);
    }

    // A second after the last event, so that no two of them make a double click.
    void click(int col, int row) { click(col, row, next()); }
    void double_click(int col, int row) { double_click(col, row, next()); }
    // On the middle cell of a control, wherever its layout puts it.
    void click(const forms::Control& control) {
        const forms::Rect r = control.screen_rect();
        click(r.col + r.width / 2, r.row + r.height / 2);
    }
    void double_click(const forms::Control& control) {
        const forms::Rect r = control.screen_rect();
        double_click(r.col + r.width / 2, r.row + r.height / 2);
    }

    void key(forms::Key k, char32_t ch = 0, bool shift = false) {
        send_({forms::KeyEvent{k, ch, shift}, forms::Millis(now_)});
    }
    void type(std::u32string_view text) {
        for (char32_t c : text) key(forms::Key::Character, c);
    }
    // A bracketed paste of text.
    void paste(std::u32string_view text) {
        send_({forms::PasteEvent{std::u32string(text)}, forms::Millis(now_)});
    }
    // A termination signal, as the terminal's loop reports it.
    void signal(int number) { send_({forms::SignalEvent{number}, forms::Millis(now_)}); }
    void wheel(int col, int row, bool down) {
        mouse(down ? forms::MouseAction::WheelDown : forms::MouseAction::WheelUp, col, row, now_);
    }

  private:
    void mouse(forms::MouseAction action, int col, int row, int at_ms,
               forms::MouseButton button = forms::MouseButton::Left) {
        now_ = at_ms;
        send_({forms::MouseEvent{action, col, row, false, button}, forms::Millis(at_ms)});
    }
    int next() { return now_ + 1000; }

    std::function<void(const forms::TimedEvent&)> send_;
    int now_ = 0;
};

}  // namespace ironmarch::testing
