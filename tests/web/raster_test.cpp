/*
 * Draws small cell buffers into a Raster and reads the pixels back, to check colours, glyph shapes
 * and the rectangle that each draw reports as changed. A cell is 8 pixels wide and 16 high, so
 * cell (col, row) starts at pixel (col * 8, row * 16). The raster is resized to the buffer's
 * columns and rows before its first draw. It remembers what it drew last, so the results of
 * repeated draws depend on their order.
 */
#include "web/raster.h"

#include <gtest/gtest.h>

#include <string>

#include "web/font.h"

namespace ironmarch::web {
namespace {

using forms::CellBuffer;
using forms::make_attr;

// The cell's 8 x 16 pixels as rows of '#' (foreground) and '.' (background).
std::string cell_pixels(const Raster& raster, int col, int row, std::uint32_t fore) {
    // Each row takes 9 characters, 8 pixels and a line break, so pixel (x, y) is at y * 9 + x. The
    // box line test relies on this. A colour other than fore becomes '.', not just the background.
    std::string out;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x)
            out += raster.rgb_at(col * 8 + x, row * 16 + y) == fore ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(Raster, CellsInThePcsExactColours) {
    Raster raster;
    raster.resize(16, 16);
    CellBuffer cells(16, 16);
    // The column is the foreground and the row the background, so the cell's place alone tells
    // which colours to expect.
    for (int back = 0; back < 16; ++back)
        for (int fore = 0; fore < 16; ++fore)
            cells.put(
                fore, back, U'\u2588',
                make_attr(static_cast<forms::Colour>(back), static_cast<forms::Colour>(fore)));
    // Replaces the block at 0, 0 by a blank, background 4 and foreground 14. The loop over pc
    // starts at column 1 and so passes this cell by.
    cells.put(0, 0, U' ', make_attr(4, 14));
    raster.draw(cells, std::nullopt);
    const std::uint32_t pc[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    // A full block is all foreground, a blank all background.
    for (int back = 0; back < 16; ++back)
        for (int fore = 1; fore < 16; ++fore)
            EXPECT_EQ(raster.rgb_at(fore * 8 + 3, back * 16 + 7), pc[fore]) << back << " " << fore;
    // Pixel 5, 9 lies in the blank cell at 0, 0, so it shows the background.
    EXPECT_EQ(raster.rgb_at(5, 9), pc[4]);
    EXPECT_EQ(raster.pixels()[3], 0xFF);  // opaque
}

TEST(Raster, BoxLinesReachTheCellsEdgesSoTheyJoin) {
    Raster raster;
    raster.resize(3, 3);
    CellBuffer cells(3, 3);
    cells.put(0, 0, U'\u250c', 0x0F);  // ┌─┐ and │ below
    cells.put(1, 0, U'\u2500', 0x0F);
    cells.put(2, 0, U'\u2510', 0x0F);
    cells.put(0, 1, U'\u2502', 0x0F);
    raster.draw(cells, std::nullopt);
    const std::uint32_t white = 0xFFFFFF;
    const std::string across = cell_pixels(raster, 1, 0, white);
    // The horizontal line runs from the first column to the last in one row.
    EXPECT_NE(across.find("########"), std::string::npos) << across;
    const std::string down = cell_pixels(raster, 0, 1, white);
    int rows_with_line = 0;
    // substr takes 8 of the 9 characters and leaves out the line break. A count of 16 means the
    // line touches both the top and bottom edges, so stacked cells join without a gap.
    for (int y = 0; y < 16; ++y)
        if (down.substr(y * 9, 8).find('#') != std::string::npos) ++rows_with_line;
    EXPECT_EQ(rows_with_line, 16) << down;
    // The corner's line meets the horizontal one: the same row, at the corner's right edge.
    const std::string corner = cell_pixels(raster, 0, 0, white);
    // Eight '#' in a row can't span a line break, so the match starts at column 0 and dividing by
    // 9 gives its pixel row: offset 63 would be row 7.
    const std::size_t row = across.find("########") / 9;
    EXPECT_EQ(corner[row * 9 + 7], '#') << corner;
}

TEST(Raster, ControlCharactersAndUnknownOnesDrawThePlaceholder) {
    Raster raster;
    raster.resize(4, 1);
    CellBuffer cells(4, 1);
    // U+FFFD drawn directly is the reference. The escape code, a C1 control and a character beyond
    // 16 bits must give the same pixels.
    cells.put(0, 0, U'\uFFFD', 0x07);
    cells.put(1, 0, U'\x1b', 0x07);
    cells.put(2, 0, U'\u0085', 0x07);
    cells.put(3, 0, U'\U0001F600', 0x07);
    raster.draw(cells, std::nullopt);
    const std::string placeholder = cell_pixels(raster, 0, 0, 0xAAAAAA);
    EXPECT_NE(placeholder.find('#'), std::string::npos);
    for (int col = 1; col < 4; ++col) EXPECT_EQ(cell_pixels(raster, col, 0, 0xAAAAAA), placeholder);
    EXPECT_FALSE(has_glyph(U'\x1b'));
    EXPECT_TRUE(has_glyph(U'\u2550'));
}

TEST(Raster, TheGlyphsTheScreensUseAreInTheFont) {
    // The PC's box lines, shades and blocks, and the CP850 letters of names.
    for (char32_t ch : std::u32string(U"┌┐└┘─│╔╗╚╝═║╠╣╦╩╬├┤┬┴┼░▒▓█▀▄▌▐■éüÄÖÜßñ£¥«»"))
        EXPECT_TRUE(has_glyph(ch)) << static_cast<unsigned>(ch);
}

TEST(Raster, OnlyChangedCellsAreDrawnAgain) {
    Raster raster;
    raster.resize(80, 50);
    CellBuffer cells(80, 50);
    // The first draw covers every cell: 80 * 8 by 50 * 16 pixels.
    EXPECT_EQ(raster.draw(cells, std::nullopt), (PixelRect{0, 0, 640, 800}));
    EXPECT_TRUE(raster.draw(cells, std::nullopt).empty());
    cells.put(10, 3, U'A', 0x1F);
    cells.put(12, 4, U'B', 0x1F);
    // One rectangle encloses both changes: columns 10 to 12 and rows 3 to 4 give x 80, y 48, 3 * 8
    // wide and 2 * 16 high.
    EXPECT_EQ(raster.draw(cells, std::nullopt), (PixelRect{80, 48, 24, 32}));
    // The cursor, an underline in the foreground colour, comes and goes by itself.
    EXPECT_EQ(raster.draw(cells, forms::CursorPos{5, 6}), (PixelRect{40, 96, 8, 16}));
    // Cell 5, 6 starts at 40, 96. Its bottom pixel row holds the underline, and row 3 keeps the
    // background.
    EXPECT_EQ(raster.rgb_at(40 + 2, 96 + 15), 0xAAAAAA);
    EXPECT_EQ(raster.rgb_at(40 + 2, 96 + 3), 0x000000);
    // Taking the cursor away must redraw its cell although the buffer is unchanged, or the
    // underline would stay.
    EXPECT_EQ(raster.draw(cells, std::nullopt), (PixelRect{40, 96, 8, 16}));
    EXPECT_EQ(raster.rgb_at(40 + 2, 96 + 15), 0x000000);
    // Forgets what was drawn, so the same cells are drawn in full again.
    raster.invalidate();
    EXPECT_EQ(raster.draw(cells, std::nullopt), (PixelRect{0, 0, 640, 800}));
}

}  // namespace
}  // namespace ironmarch::web
