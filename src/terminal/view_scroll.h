// A view that moved up or down, drawn by the terminal's own scrolling: in a terminal no taller
// than the cells shown, a line feed on the last row or a reverse index on the first moves
// every line at once, so a frame then writes only the lines that came in and the few cells
// that differ, instead of every line again.
#pragma once

#include <string>

#include "forms/cell.h"
#include "terminal/screen_writer.h"

namespace ironmarch::terminal {

// When wanted is shown moved up or down by some lines (the lines that stay holding the same
// cells, most of them), and the cells fill every row of the terminal from its top: the bytes
// that scroll the terminal that far. shown is moved to match, the lines scrolled in marked
// as unknown so that the next frame writes them, and cursor updated. Otherwise nothing.
// Works on every terminal that can address its cursor: a line feed and ESC M (reverse
// index) at the edges of a screen without margins scroll it; the attributes go back to the
// terminal's defaults first, so that the lines scrolled in are blank in its own colours.
std::string scroll_to_match(forms::CellBuffer& shown, const forms::CellBuffer& wanted,
                            forms::CursorPos origin, const Capabilities& caps, CursorState& cursor);

}  // namespace ironmarch::terminal
