// The PC key codes of the keys, as key-down handlers receive them.
#pragma once

#include "forms/event.h"

namespace ironmarch::forms {

// Printable characters give their ASCII code with letters upper-cased, editing keys their
// PC codes; 0 for none.
constexpr int pc_key_code(const KeyEvent& key) {
    switch (key.key) {
        case Key::Character:
            if (key.ch >= U'a' && key.ch <= U'z') return static_cast<int>(key.ch - U'a' + U'A');
            if (key.ch >= 0x20 && key.ch < 0x7F) return static_cast<int>(key.ch);
            return 0;  // characters beyond ASCII have no PC key code
        case Key::Enter:
            return 13;
        case Key::Escape:
            return 27;
        case Key::Tab:
        case Key::BackTab:
            return 9;
        case Key::Backspace:
            return 8;
        case Key::PageUp:
            return 33;
        case Key::PageDown:
            return 34;
        case Key::End:
            return 35;
        case Key::Home:
            return 36;
        case Key::Left:
            return 37;
        case Key::Up:
            return 38;
        case Key::Right:
            return 39;
        case Key::Down:
            return 40;
        case Key::Insert:
            return 45;
        case Key::Delete:
            return 46;
        case Key::F1:
        case Key::F2:
        case Key::F3:
        case Key::F4:
        case Key::F5:
        case Key::F6:
        case Key::F7:
        case Key::F8:
        case Key::F9:
        case Key::F10:
        case Key::F11:
        case Key::F12:
            return 112 + (static_cast<int>(key.key) - static_cast<int>(Key::F1));
        case Key::CtrlR:
        case Key::CtrlU:
            return 0;  // commands of the screen, never a key code for a control
    }
    return 0;
}

}  // namespace ironmarch::forms
