// The screenshot tool against a known screen: every cell of libvterm's screen is in the picture
// with its colours, and nothing else is.
#include "screenshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_terminal.h"

namespace ironmarch::e2e {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(ScreenshotTest, EveryCellIsPaintedWithItsCharacterAndColours) {
    StartOptions small;
    small.cols = 20;
    small.rows = 3;
    PtyTerminal t;
    t.start({"/bin/sh", "-c",
             "printf '\\033[31;44mAB\\033[0m \\342\\224\\214\\342\\224\\200\\342\\224\\220"
             "\\033[7mR\\033[0m \\344\\270\\255x <&>\\033[2;3H\\033[1;93;42m\\342\\225\\221"
             "\\342\\225\\220\\342\\225\\224\\342\\225\\227\\033[0m \\342\\226\\210\\342\\226\\221"
             "\\033[3;1Hdone'"},
            small);
    ASSERT_TRUE(t.wait_for_text("done", 2)) << t.screen_dump();
    const CellGrid cells = grab_cells(t);
    ASSERT_EQ(cells.size(), 3u);
    ASSERT_EQ(cells[0].size(), 20u);

    // The colours a PC shows, written out: red on blue, the defaults, bright yellow on green.
    EXPECT_EQ(palette_rgb(cells[0][0].fg, false), "#aa0000");
    EXPECT_EQ(palette_rgb(cells[0][0].bg, true), "#0000aa");
    EXPECT_EQ(palette_rgb(-1, false), "#aaaaaa");
    EXPECT_EQ(palette_rgb(-1, true), "#000000");
    EXPECT_EQ(palette_rgb(cells[1][2].fg, false), "#ffff55");
    EXPECT_EQ(palette_rgb(cells[1][2].bg, true), "#00aa00");
    EXPECT_EQ(palette_rgb(196, false), "#ff0000");
    EXPECT_EQ(palette_rgb(244, false), "#808080");

    const std::vector<Paint> paints = paint_cells(cells);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 20; ++col) {
            SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
            const Cell& cell = cells[row][col];
            std::string fg = palette_rgb(cell.fg, false), bg = palette_rgb(cell.bg, true);
            if (cell.reverse) std::swap(fg, bg);
            int backgrounds = 0, glyphs = 0;
            for (const Paint& p : paints) {
                if (p.row != row || col < p.col || col >= p.col + p.width) continue;
                if (p.kind == Paint::Kind::Background) {
                    ++backgrounds;
                    EXPECT_EQ(p.colour, bg);
                    continue;
                }
                ++glyphs;
                EXPECT_EQ(p.colour, fg);
                if (p.kind == Paint::Kind::Shape) {
                    EXPECT_EQ(p.text, cell.chars);
                } else if (cell.width != 0) {
                    // The run's characters stand one per cell, a wide one in two.
                    std::u32string before;
                    for (int c = p.col; c < col; ++c) before += cells[row][c].chars;
                    EXPECT_EQ(p.text.substr(before.size(), cell.chars.size()), cell.chars);
                }
            }
            EXPECT_EQ(backgrounds, 1);
            const bool blank = cell.width != 0 && (cell.ch == U' ' || cell.chars.empty());
            EXPECT_EQ(glyphs, blank ? 0 : 1);
        }

    // Box drawing and blocks are shapes, the rest text; markup in the text is escaped.
    int texts = 0, lines = 0, blocks = 0, backgrounds = 0;
    for (const Paint& p : paints) {
        if (p.kind == Paint::Kind::Text) ++texts;
        if (p.kind == Paint::Kind::Background) ++backgrounds;
        if (p.kind == Paint::Kind::Shape) ++(p.text == U"█" || p.text == U"░" ? blocks : lines);
    }
    EXPECT_EQ(lines, 7);   // ┌─┐ ║═╔╗
    EXPECT_EQ(blocks, 2);  // █░
    const std::string svg = render_svg(cells);
    // One path for each row's lines of one colour: ┌─┐ on the first row, ║═╔╗ on the second.
    EXPECT_EQ(count(svg, "<path "), 2u);
    // A line for each arm: ┌ ─ ┐ two each; a double arm's two lines, one for each side: ║ ═ ╔ ╗.
    EXPECT_EQ(count(svg.substr(svg.find("<path ")), "M"), 14u);
    EXPECT_EQ(count(svg, "<rect "), static_cast<std::size_t>(backgrounds + blocks));
    EXPECT_EQ(count(svg, "<text "), static_cast<std::size_t>(texts));
    EXPECT_NE(svg.find(">&lt;&amp;&gt;</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">AB</text>"), std::string::npos);
    EXPECT_NE(svg.find(">\xE4\xB8\xADx</text>"), std::string::npos);  // 中x, three cells
    EXPECT_EQ(svg.find("done"), svg.find(">done</text>") + 1);
}

}  // namespace
}  // namespace ironmarch::e2e
