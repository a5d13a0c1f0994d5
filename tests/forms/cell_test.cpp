/*
 * Writes text, single characters, fills and borders into small cell buffers and reads them back by
 * cell or by row, to pin down what clipping keeps and which characters are stored. The last two
 * tests cover the arithmetic beside it: packing two colours into one attribute, and the rectangle
 * that encloses two others.
 */
#include <gtest/gtest.h>

#include "forms/cell.h"

namespace ironmarch::forms {
namespace {

TEST(CellBuffer, ClipDropsEveryWriteOutsideIt) {
    CellBuffer b(10, 3);
    // The clip leaves columns 2 to 4 of row 1. Clipped text isn't shifted: "a" and "b" are lost
    // and "c" stays in column 2.
    b.set_clip({2, 1, 3, 1});
    b.text(0, 1, U"abcdefgh", 0x1F);
    b.text(0, 0, U"xxxxxxxx", 0x1F);
    EXPECT_EQ(b.row_text(0), U"          ");
    EXPECT_EQ(b.row_text(1), U"  cde     ");
    EXPECT_EQ(b.at(2, 1).attr, 0x1F);
    // Column 5 is the first past the clip and still holds the attribute of an unwritten cell.
    EXPECT_EQ(b.at(5, 1).attr, 0x07);
}

TEST(CellBuffer, EveryCharacterAndAttributeComesBackAndNothingBeyondUnicode) {
    CellBuffer b(4, 1);
    b.put(0, 0, U'\U0010FFFF', 0xFF);
    b.put(1, 0, U'\U0001F600', 0x80);
    // Past the last code point: not cut down to whatever its low bits name (here ESC).
    b.put(2, 0, static_cast<char32_t>(0x0100001B), 0x0F);
    b.put(3, 0, static_cast<char32_t>(0xFFFFFFFF), 0x00);
    EXPECT_EQ(b.at(0, 0), (Cell{U'\U0010FFFF', 0xFF}));
    EXPECT_EQ(b.at(1, 0).ch, U'\U0001F600');
    EXPECT_EQ(b.at(1, 0).attr, 0x80);
    EXPECT_EQ(b.at(2, 0), (Cell{U'\uFFFD', 0x0F}));
    EXPECT_EQ(b.at(3, 0).ch, U'\uFFFD');
}

TEST(CellBuffer, ClipNeverReachesBeyondTheBuffer) {
    CellBuffer b(4, 2);
    // A clip larger than the buffer is cut down to it, so the fill from -1 touches real cells
    // only.
    b.set_clip({-5, -5, 100, 100});
    b.fill({-1, -1, 10, 10}, U'#', 0x70);
    EXPECT_EQ(b.row_text(0), U"####");
    EXPECT_EQ(b.row_text(1), U"####");
}

TEST(CellBuffer, BordersSingleAndDouble) {
    CellBuffer b(6, 4);
    b.border({0, 0, 6, 4}, Border::Single, 0x40);
    EXPECT_EQ(b.row_text(0), U"┌────┐");
    EXPECT_EQ(b.row_text(1), U"│    │");
    EXPECT_EQ(b.row_text(3), U"└────┘");
    // Only the outline is written: the cell inside stays blank, and on the bottom row the double
    // line replaces part of the single one.
    b.border({1, 1, 3, 3}, Border::Double, 0x40);
    EXPECT_EQ(b.row_text(1), U"│╔═╗ │");
    EXPECT_EQ(b.row_text(2), U"│║ ║ │");
    EXPECT_EQ(b.row_text(3), U"└╚═╝─┘");
}

TEST(CellBuffer, AttributeIsBackgroundTimesSixteenPlusForeground) {
    EXPECT_EQ(make_attr(4, 14), 4 * 16 + 14);
    Cell c{U'x', make_attr(2, 10)};
    EXPECT_EQ(c.back(), 2);
    EXPECT_EQ(c.fore(), 10);
}

// The area that the kit draws again grows by every changed control's rectangle.
TEST(Rect, UniteHoldsBothAndAnEmptyOneAddsNothing) {
    struct Case {
        Rect a, b, both;
    } cases[] = {
        {{2, 1, 3, 1}, {0, 4, 2, 2}, {0, 1, 5, 5}},
        {{0, 0, 10, 10}, {2, 2, 1, 1}, {0, 0, 10, 10}},
        {{}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {{3, 4, 5, 6}, {7, 7, 0, 3}, {3, 4, 5, 6}},
    };
    // The order must not matter. In the first case columns 0 to 4 and rows 1 to 5 give {0, 1, 5,
    // 5}; in the last, a width of 0 makes the rectangle empty despite its position and height.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.unite(c.b), c.both);
        EXPECT_EQ(c.b.unite(c.a), c.both);
    }
}

}  // namespace
}  // namespace ironmarch::forms
