// The one driver of headless tests: mouse and key events dispatched to a kit with explicit
// times, at screen cells or at the controls themselves.
#pragma once

#include <string>
#include <string_view>

#include "forms/control.h"
#include "forms/kit.h"

namespace ironmarch::testing {

class EventDriver {
  public:
    explicit EventDriver(forms::Kit& kit) : kit_(kit) {}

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
        kit_.dispatch({forms::KeyEvent{k, ch, shift}, forms::Millis(now_)});
    }
    void type(std::u32string_view text) {
        for (char32_t c : text) key(forms::Key::Character, c);
    }
    // A bracketed paste of text.
    void paste(std::u32string_view text) {
        kit_.dispatch({forms::PasteEvent{std::u32string(text)}, forms::Millis(now_)});
    }
    void wheel(int col, int row, bool down) {
        mouse(down ? forms::MouseAction::WheelDown : forms::MouseAction::WheelUp, col, row, now_);
    }

  private:
    void mouse(forms::MouseAction action, int col, int row, int at_ms,
               forms::MouseButton button = forms::MouseButton::Left) {
        now_ = at_ms;
        kit_.dispatch({forms::MouseEvent{action, col, row, button}, forms::Millis(at_ms)});
    }
    int next() { return now_ + 1000; }

    forms::Kit& kit_;
    int now_ = 0;
};

}  // namespace ironmarch::testing
