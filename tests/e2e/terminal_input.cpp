/*
 * Spells a mouse event as SGR report bytes: a left press on cell (0, 0) ends in "0;1;1M".
 */
#include "terminal_input.h"

namespace ironmarch::e2e {

std::string sgr_mouse(MouseButton button, int col, int row, bool press) {
    return "\x1b[<" + std::to_string(static_cast<int>(button)) + ';' + std::to_string(col + 1) +
           ';' + std::to_string(row + 1) + (press ? 'M' : 'm');
}

}  // namespace ironmarch::e2e
