/*
 * Chooses the cell size from the tighter of the two directions, and gives up cells only when the
 * scale would fall below the least.
 */
#include "web/layout.h"

#include <algorithm>
#include <cmath>

#include "forms/backend.h"

namespace ironmarch::web {

Layout layout_for(double width, double height) {
    constexpr double kWidth = forms::kScreenCols * 8;
    constexpr double kHeight = forms::kScreenRows * 16;
    // For 80 x 50 cells the screen is 640 x 800: an area of 1300 x 1700 gives about 2.03 and so
    // scale 2.
    const double fit = std::min(width / kWidth, height / kHeight);
    Layout layout;
    if (fit >= 1) {
        layout.scale = std::floor(fit);
    } else if (fit >= kLeastScale) {
        layout.scale = fit;
    } else {
        layout.scale = kLeastScale;
        const auto cells = [](double pixels, double cell, int least, int most) {
            return std::clamp(static_cast<int>(std::floor(pixels / cell)), least, most);
        };
        layout.cols = cells(width, 8 * kLeastScale, forms::kLeastCols, forms::kScreenCols);
        layout.rows = cells(height, 16 * kLeastScale, forms::kLeastRows, forms::kScreenRows);
    }
    return layout;
}

}  // namespace ironmarch::web
