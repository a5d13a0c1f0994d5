// A kit on a fake backend, driven by events with explicit times.
#pragma once

#include <string_view>

#include "forms/kit.h"
#include "support/fake_backend.h"

namespace ironmarch::testing {

struct KitHarness {
    KitHarness() : kit(backend) {}

    void press(int col, int row, int at_ms) {
        kit.dispatch(
            {forms::MouseEvent{forms::MouseAction::Press, col, row}, forms::Millis(at_ms)});
    }
    void release(int col, int row, int at_ms) {
        kit.dispatch(
            {forms::MouseEvent{forms::MouseAction::Release, col, row}, forms::Millis(at_ms)});
    }
    // A click at a time; the release follows 50 ms after the press.
    void click(int col, int row, int at_ms = 0) {
        press(col, row, at_ms);
        release(col, row, at_ms + 50);
    }
    void key(forms::Key k, char32_t ch = 0, bool shift = false) {
        kit.dispatch({forms::KeyEvent{k, ch, shift}, forms::Millis(0)});
    }
    void type(std::u32string_view text) {
        for (char32_t c : text) key(forms::Key::Character, c);
    }
    void wheel(int col, int row, bool down) {
        kit.dispatch(
            {forms::MouseEvent{down ? forms::MouseAction::WheelDown : forms::MouseAction::WheelUp,
                               col, row},
             forms::Millis(0)});
    }
    // The text of a screen row as last presented, from a column, for a length.
    std::u32string text(int col, int row, int len) const {
        return backend.last.row_text(row).substr(col, len);
    }
    const forms::Cell& cell(int col, int row) const { return backend.last.at(col, row); }

    FakeBackend backend;
    forms::Kit kit;
};

}  // namespace ironmarch::testing
