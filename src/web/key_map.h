// The browser's keys as the kit's key events.
#pragma once

#include <optional>
#include <string_view>

#include "forms/event.h"

namespace ironmarch::web {

// The modifier keys held down with a key, as bits.
enum Modifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

// A key by its KeyboardEvent.key value ("a", "Enter", "ArrowUp", "F10" ...) and modifiers;
// nothing for a key the editor has no use for, which the browser keeps. Ctrl-Z is undo and
// Ctrl-Y and Ctrl-Shift-Z redo, as in other programs in a browser, beside Ctrl-U and Ctrl-R.
std::optional<forms::KeyEvent> key_event(std::string_view key, unsigned modifiers);

}  // namespace ironmarch::web
