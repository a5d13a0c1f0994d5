// gtest printing of the kit's events, found by argument-dependent lookup wherever gtest
// prints an event, a variant holding one or a table row of them.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "forms/event.h"

namespace ironmarch::forms {

// Turns keys, mouse actions and whole events into short readable text for test failure messages.
// The printers nest: a timed event hands its payload to gtest, which picks the overload for the
// kind of event held, and that one uses the key or action printer for its parts. All of them
// append to the caller's stream and keep no state of their own. A key or action that matches no
// case prints as a question mark instead of failing.
inline const char* key_name(Key key) {
    switch (key) {
        case Key::Character:
            return "Character";
        case Key::Enter:
            return "Enter";
        case Key::Escape:
            return "Escape";
        case Key::Tab:
            return "Tab";
        case Key::BackTab:
            return "BackTab";
        case Key::Backspace:
            return "Backspace";
        case Key::Delete:
            return "Delete";
        case Key::Insert:
            return "Insert";
        case Key::Left:
            return "Left";
        case Key::Right:
            return "Right";
        case Key::Up:
            return "Up";
        case Key::Down:
            return "Down";
        case Key::Home:
            return "Home";
        case Key::End:
            return "End";
        case Key::PageUp:
            return "PageUp";
        case Key::PageDown:
            return "PageDown";
        case Key::F1:
            return "F1";
        case Key::F2:
            return "F2";
        case Key::F3:
            return "F3";
        case Key::F4:
            return "F4";
        case Key::F5:
            return "F5";
        case Key::F6:
            return "F6";
        case Key::F7:
            return "F7";
        case Key::F8:
            return "F8";
        case Key::F9:
            return "F9";
        case Key::F10:
            return "F10";
        case Key::F11:
            return "F11";
        case Key::F12:
            return "F12";
        case Key::CtrlR:
            return "Ctrl-R";
        case Key::CtrlU:
            return "Ctrl-U";
    }
    return "?";
}

inline void PrintTo(Key key, std::ostream* os) {
    *os << "Key::" << key_name(key);
}

// Shift comes last and only when held: Tab with shift and no character gives "key(Tab shift)".
inline void PrintTo(const KeyEvent& k, std::ostream* os) {
    *os << "key(" << key_name(k.key);
    // A Character key shows its code point even when that is 0, so an event with its character
    // unset stands out; other keys show one only if they carry it. U'é' prints as U+E9, without
    // padding. The cast makes it a number, as a char stream takes no char32_t. Hex and uppercase
    // stick to a stream, so both are undone for whatever is printed next.
    if (k.key == Key::Character || k.ch != 0)
        *os << " U+" << std::hex << std::uppercase << static_cast<unsigned>(k.ch) << std::dec
            << std::nouppercase;
    if (k.shift) *os << " shift";
    *os << ")";
}

inline void PrintTo(MouseAction action, std::ostream* os) {
    switch (action) {
        case MouseAction::Press:
            *os << "press";
            return;
        case MouseAction::Release:
            *os << "release";
            return;
        case MouseAction::WheelUp:
            *os << "wheel up";
            return;
        case MouseAction::WheelDown:
            *os << "wheel down";
            return;
    }
    *os << "?";
}

// Only the right button is named, so a press without it reads "mouse(press 12,5)" and a right one
// "mouse(press 12,5 right)".
inline void PrintTo(const MouseEvent& m, std::ostream* os) {
    *os << "mouse(";
    PrintTo(m.action, os);
    *os << " " << m.col << "," << m.row;
    if (m.shift) *os << " shift";
    if (m.button == MouseButton::Right) *os << " right";
    *os << ")";
}

inline void PrintTo(const SignalEvent& s, std::ostream* os) {
    *os << "signal(" << s.signal << ")";
}

// gtest quotes and escapes the text, which keeps blanks and control characters visible; a char
// stream cannot take a UTF-32 string directly.
inline void PrintTo(const PasteEvent& p, std::ostream* os) {
    *os << "paste(" << ::testing::PrintToString(p.text) << ")";
}

inline void PrintTo(const TimedEvent& e, std::ostream* os) {
    *os << ::testing::PrintToString(e.event) << " at " << e.time.count() << " ms";
}

}  // namespace ironmarch::forms
