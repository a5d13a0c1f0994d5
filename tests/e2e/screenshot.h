// A terminal screen as a picture: libvterm's cells drawn as SVG, colours as a PC shows them,
// box drawing and blocks as shapes that join from cell to cell (as terminals draw them), other
// characters as monospace text.
#pragma once

#include <string>
#include <vector>

#include "pty_terminal.h"

namespace ironmarch::e2e {

using CellGrid = std::vector<std::vector<Cell>>;  // rows of cells

CellGrid grab_cells(const PtyTerminal& term);

// What a picture is made of, in cells: backgrounds, text runs and shapes.
struct Paint {
    enum class Kind { Background, Text, Shape };
    Kind kind;
    int col;
    int row;
    int width;            // cells covered
    std::string colour;   // "#rrggbb"
    std::u32string text;  // the characters of a text run, or the one character of a shape
};

// Everything drawn for the cells, in drawing order: per row the background runs, then the text
// runs and shapes. Blanks draw no text; the right half of a wide character draws nothing.
std::vector<Paint> paint_cells(const CellGrid& cells);

// The colour a palette index shows (0 to 255; -1 for the default of its side).
std::string palette_rgb(int index, bool background);

// The SVG document for the cells.
std::string render_svg(const CellGrid& cells);

}  // namespace ironmarch::e2e
