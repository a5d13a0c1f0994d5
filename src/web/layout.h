// How the 80 x 50 screen fills the page: the cell size and how many cells the canvas shows.
#pragma once

namespace ironmarch::web {

// Below this cell size the glyphs cannot be read: the page shows part of the screen instead,
// through the kit's view, as a small terminal does.
inline constexpr double kLeastScale = 0.75;  // 6 x 12 pixels a cell

struct Layout {
    double scale = 1;  // CSS pixels a font pixel
    int cols = 80;     // the cells the canvas shows
    int rows = 50;
    bool whole() const { return scale == static_cast<int>(scale); }
    double cell_width() const { return 8 * scale; }
    double cell_height() const { return 16 * scale; }
    double css_width() const { return cols * cell_width(); }
    double css_height() const { return rows * cell_height(); }
    bool operator==(const Layout&) const = default;
};

// The layout for a page area of width x height CSS pixels: the screen at the largest whole
// scale that fits; where not even 1 fits, the largest fraction down to kLeastScale; below
// that, as many cells of kLeastScale as fit (never fewer than the kit's least display, which
// the page then scrolls).
Layout layout_for(double width, double height);

}  // namespace ironmarch::web
