// What the terminal's input decodes to: the kit's events and the answers to mode queries.
#pragma once

#include <variant>

#include "forms/event.h"

namespace ironmarch::terminal {

// The terminal's answer to a mode query (DECRPM): 1 set, 2 reset, 3 and 4 permanently so,
// 0 not recognised.
struct ModeReport {
    int mode = 0;
    int value = 0;
    bool operator==(const ModeReport&) const = default;
};

// Mouse events come in 0-based terminal cells: the caller removes any centring.
using Input = std::variant<forms::KeyEvent, forms::MouseEvent, forms::PasteEvent, ModeReport>;

}  // namespace ironmarch::terminal
