/*
 * Keeps an RGBA image beside a copy of the cells it shows, and redraws a cell only when its
 * content or its cursor state differs from that copy. resize() must come before the first useful
 * draw(); it blanks the image and empties the copy. An empty copy is the sign that the next draw()
 * must paint all cells.
 */
#include "web/raster.h"

#include <algorithm>

#include "web/font.h"

namespace ironmarch::web {

const std::uint32_t kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

namespace {

// The cursor's rows at the foot of the cell, as the PC's underline cursor.
constexpr int kCursorTop = 14;

void put_rgb(std::uint8_t* at, std::uint32_t rgb) {
    at[0] = static_cast<std::uint8_t>(rgb >> 16);
    at[1] = static_cast<std::uint8_t>(rgb >> 8);
    at[2] = static_cast<std::uint8_t>(rgb);
    at[3] = 0xFF;
}

}  // namespace

void Raster::resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    // An image of 80 x 50 cells is 640 x 800 pixels, or 2,048,000 bytes.
    pixels_.assign(static_cast<std::size_t>(width()) * height() * 4, 0);
    drawn_.clear();
}

std::uint32_t Raster::rgb_at(int x, int y) const {
    const std::uint8_t* at = &pixels_[(static_cast<std::size_t>(y) * width() + x) * 4];
    return static_cast<std::uint32_t>(at[0]) << 16 | static_cast<std::uint32_t>(at[1]) << 8 | at[2];
}

void Raster::draw_cell(int col, int row, const forms::Cell& cell, bool cursor) {
    const std::uint8_t* rows = glyph_rows(cell.ch);
    const std::uint32_t fore = kPcRgb[cell.fore()];
    const std::uint32_t back = kPcRgb[cell.back()];
    for (int y = 0; y < kGlyphHeight; ++y) {
        // In rows 14 and 15 the cursor sets all eight bits, so the underline replaces what the
        // glyph has there.
        const unsigned bits = cursor && y >= kCursorTop ? 0xFF : rows[y];
        // In an image 640 pixels wide, the cell at column 2, row 1 starts at pixel 16 * 640 + 16 =
        // 10256, byte 41024.
        std::uint8_t* at =
            &pixels_[((static_cast<std::size_t>(row) * 16 + y) * width() + col * 8) * 4];
        for (int x = 0; x < kGlyphWidth; ++x, at += 4)
            put_rgb(at, bits & (0x80 >> x) ? fore : back);
    }
}

PixelRect Raster::draw(const forms::CellBuffer& cells, std::optional<forms::CursorPos> cursor) {
    // The smaller size in each direction counts, so a buffer and an image of different sizes stay
    // within both.
    const int cols = std::min(cols_, cells.cols());
    const int rows = std::min(rows_, cells.rows());
    const bool all = drawn_.empty();
    // The blank cells are placeholders, not a record of what was painted; all stays true for this
    // pass so that a wanted cell equal to a blank is still drawn.
    if (all) drawn_.assign(static_cast<std::size_t>(cols_) * rows_, forms::Cell{});
    const auto cursor_at = [](const std::optional<forms::CursorPos>& c, int col, int row) {
        return c && c->col == col && c->row == row;
    };
    // The bounds start inside out: the first cell drawn sets all four, and right stays -1 when
    // none was.
    int left = cols, top = rows, right = -1, bottom = -1;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            forms::Cell& shown = drawn_[static_cast<std::size_t>(row) * cols_ + col];
            const forms::Cell& wanted = cells.at(col, row);
            const bool was_cursor = cursor_at(cursor_, col, row);
            const bool is_cursor = cursor_at(cursor, col, row);
            // A moved cursor differs in two cells, the one it left and the one it entered, and
            // both are redrawn.
            if (!all && shown == wanted && was_cursor == is_cursor) continue;
            draw_cell(col, row, wanted, is_cursor);
            shown = wanted;
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    cursor_ = cursor;
    if (right < 0) return {};
    // Columns 3 to 5 of row 2 give {24, 32, 24, 16}. The rectangle encloses all drawn cells and
    // may take in unchanged ones between them.
    return {left * 8, top * 16, (right - left + 1) * 8, (bottom - top + 1) * 16};
}

}  // namespace ironmarch::web
