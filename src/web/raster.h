// The screen's pixels: cells drawn with the PC's glyphs in the PC's 16 colours, into an RGBA
// image that the page puts on its canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/backend.h"
#include "forms/cell.h"

namespace ironmarch::web {

// The PC's text colours as 0xRRGGBB.
extern const std::uint32_t kPcRgb[16];

// A rectangle in pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class Raster {
  public:
    // An image of cols x rows cells, all to be drawn.
    void resize(int cols, int rows);
    // Draws the cells that differ from those drawn last, and the text cursor (an underline in
    // the cell's foreground colour); returns the pixels that changed.
    PixelRect draw(const forms::CellBuffer& cells, std::optional<forms::CursorPos> cursor);
    // Everything drawn again at the next draw().
    void invalidate() { drawn_.clear(); }

    int width() const { return cols_ * 8; }
    int height() const { return rows_ * 16; }
    // RGBA, four bytes a pixel, row after row.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The colour of one pixel as 0xRRGGBB.
    std::uint32_t rgb_at(int x, int y) const;

  private:
    void draw_cell(int col, int row, const forms::Cell& cell, bool cursor);

    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<forms::Cell> drawn_;  // what each cell shows; empty: nothing drawn yet
    std::optional<forms::CursorPos> cursor_;
};

}  // namespace ironmarch::web
