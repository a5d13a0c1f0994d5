// Input events as the backend delivers them to the kit.
#pragma once

#include <chrono>
#include <string>
#include <variant>

namespace ironmarch::forms {

// Milliseconds of a monotonic clock; the backend stamps events, tests choose the times.
using Millis = std::chrono::milliseconds;

enum class Key {
    Character,  // a printable character in KeyEvent::ch
    Enter,
    Escape,
    Tab,
    BackTab,
    Backspace,
    Delete,
    Insert,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F1,  // F1 to F12 in order, so F1 + n - 1 is Fn
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    CtrlR,  // redo on the editor screen
    CtrlU,  // undo on the editor screen
};

struct KeyEvent {
    Key key = Key::Character;
    char32_t ch = 0;
    bool shift = false;
    bool operator==(const KeyEvent&) const = default;
};

enum class MouseAction { Press, Release, WheelUp, WheelDown };

// The button of a press or release. A release may not name its button (the X10 form): the
// kit takes the release as the one of the button pressed.
enum class MouseButton { Left, Right };

// A mouse event in cells of what the backend was last given to present (the backend
// removes any centring); the kit maps them through its view onto the 80 x 50 screen.
struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int col = 0;
    int row = 0;
    bool shift = false;  // Shift held down (the wheel then scrolls sideways)
    MouseButton button = MouseButton::Left;
    bool operator==(const MouseEvent&) const = default;
};

// The display changed its size (in cells): the kit shows the screen through a view that fits.
struct ResizeEvent {
    int cols = 0;
    int rows = 0;
    bool operator==(const ResizeEvent&) const = default;
};

// A termination signal arrived; the loop restores the terminal and ends with 128 + signal.
struct SignalEvent {
    int signal = 0;
    bool operator==(const SignalEvent&) const = default;
};

// Text the user pasted (a bracketed paste): meant for the focused text box, never keys.
struct PasteEvent {
    std::u32string text;
    bool operator==(const PasteEvent&) const = default;
};

using Event = std::variant<KeyEvent, MouseEvent, SignalEvent, PasteEvent, ResizeEvent>;

struct TimedEvent {
    Event event;
    Millis time{0};
};

}  // namespace ironmarch::forms
