#include "screenshot.h"

#include <array>
#include <cstdio>
#include <map>

#include "utf8.h"

namespace ironmarch::e2e {
namespace {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 18;
constexpr int kFontSize = 15;

// The sixteen colours of the PC's text mode, in the terminal's (ANSI) order.
constexpr std::array<const char*, 16> kBase = {
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
};

std::string rgb(int r, int g, int b) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", r & 0xFF, g & 0xFF, b & 0xFF);
    return buffer;
}

// The colours of a cell as drawn: reverse video swaps them.
std::pair<std::string, std::string> colours(const Cell& cell) {
    const auto direct = [](int v) { return rgb(v >> 16, v >> 8, v); };
    std::string fg = cell.fg_rgb >= 0 ? direct(cell.fg_rgb) : palette_rgb(cell.fg, false);
    std::string bg = cell.bg_rgb >= 0 ? direct(cell.bg_rgb) : palette_rgb(cell.bg, true);
    if (cell.reverse) std::swap(fg, bg);
    return {fg, bg};
}

// Lines of the box-drawing characters the editor draws, as arms from the cell's centre: up,
// right, down, left; 1 a single line, 2 a double one.
struct Arms {
    int up, right, down, left;
};
const std::map<char32_t, Arms>& box_arms() {
    static const std::map<char32_t, Arms> arms = {
        {U'─', {0, 1, 0, 1}}, {U'│', {1, 0, 1, 0}}, {U'┌', {0, 1, 1, 0}}, {U'┐', {0, 0, 1, 1}},
        {U'└', {1, 1, 0, 0}}, {U'┘', {1, 0, 0, 1}}, {U'├', {1, 1, 1, 0}}, {U'┤', {1, 0, 1, 1}},
        {U'┬', {0, 1, 1, 1}}, {U'┴', {1, 1, 0, 1}}, {U'┼', {1, 1, 1, 1}}, {U'═', {0, 2, 0, 2}},
        {U'║', {2, 0, 2, 0}}, {U'╔', {0, 2, 2, 0}}, {U'╗', {0, 0, 2, 2}}, {U'╚', {2, 2, 0, 0}},
        {U'╝', {2, 0, 0, 2}},
    };
    return arms;
}

// Blocks: the part of the cell they fill (top and bottom in eighths) and how densely.
struct Block {
    int top, bottom;
    double opacity;
};
const std::map<char32_t, Block>& blocks() {
    static const std::map<char32_t, Block> b = {
        {U'█', {0, 8, 1.0}},  {U'▀', {0, 4, 1.0}}, {U'▄', {4, 8, 1.0}},
        {U'░', {0, 8, 0.25}}, {U'▒', {0, 8, 0.5}}, {U'▓', {0, 8, 0.75}},
    };
    return b;
}

bool is_shape(char32_t ch) {
    return box_arms().count(ch) || blocks().count(ch);
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// The path of a box-drawing character in a cell whose top left corner is x, y. A double line
// is two lines 2 px either side of the centre line; where two double arms meet, each of the two
// lines turns the corner on its own side, so the frame's outer and inner lines both close.
std::string box_path(const Arms& a, int x, int y) {
    const double cx = x + kCellWidth / 2.0, cy = y + kCellHeight / 2.0;
    const double right = x + kCellWidth, bottom = y + kCellHeight;
    const double d = 2;
    std::string p;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        p.append("M").append(number(x1)).append(" ").append(number(y1));
        p.append("L").append(number(x2)).append(" ").append(number(y2));
    };
    const bool double_h = a.left == 2 || a.right == 2;
    const bool double_v = a.up == 2 || a.down == 2;
    if (!double_h && !double_v) {
        if (a.left) line(x, cy, cx, cy);
        if (a.right) line(cx, cy, right, cy);
        if (a.up) line(cx, y, cx, cy);
        if (a.down) line(cx, cy, cx, bottom);
        return p;
    }
    if (double_h && !double_v) {
        for (double off : {-d, d}) line(a.left ? x : cx, cy + off, a.right ? right : cx, cy + off);
        return p;
    }
    if (double_v && !double_h) {
        for (double off : {-d, d}) line(cx + off, a.up ? y : cy, cx + off, a.down ? bottom : cy);
        return p;
    }
    // A double corner: one horizontal and one vertical arm.
    const double sx = a.right ? 1 : -1;  // the horizontal arm goes this way
    const double sy = a.down ? 1 : -1;   // the vertical arm goes this way
    const double hx = a.right ? right : x;
    const double vy = a.down ? bottom : y;
    for (double off : {-d, d}) {
        // off < 0: the outer line, turning farther from the arms; off > 0: the inner one.
        const double kx = cx + sx * off, ky = cy + sy * off;
        p.append("M").append(number(hx)).append(" ").append(number(ky));
        p.append("L").append(number(kx)).append(" ").append(number(ky));
        p.append("L").append(number(kx)).append(" ").append(number(vy));
    }
    return p;
}

std::string escape_xml(const std::u32string& text) {
    std::string out;
    for (char32_t ch : text) {
        switch (ch) {
            case U'&':
                out += "&amp;";
                break;
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            default:
                out += to_utf8(std::u32string(1, ch));
        }
    }
    return out;
}

}  // namespace

std::string palette_rgb(int index, bool background) {
    if (index < 0) return background ? kBase[0] : kBase[7];
    if (index < 16) return kBase[static_cast<std::size_t>(index)];
    if (index < 232) {
        static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
        const int i = index - 16;
        return rgb(kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]);
    }
    const int grey = 8 + 10 * (index - 232);
    return rgb(grey, grey, grey);
}

CellGrid grab_cells(const PtyTerminal& term) {
    CellGrid cells(static_cast<std::size_t>(term.rows()));
    for (int row = 0; row < term.rows(); ++row)
        for (int col = 0; col < term.cols(); ++col)
            cells[static_cast<std::size_t>(row)].push_back(term.cell(col, row));
    return cells;
}

std::vector<Paint> paint_cells(const CellGrid& cells) {
    std::vector<Paint> paints;
    for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
        const auto& line = cells[static_cast<std::size_t>(row)];
        const int cols = static_cast<int>(line.size());
        // Backgrounds: runs of one colour.
        for (int col = 0; col < cols;) {
            const std::string bg = colours(line[static_cast<std::size_t>(col)]).second;
            int end = col + 1;
            while (end < cols && colours(line[static_cast<std::size_t>(end)]).second == bg) ++end;
            paints.push_back({Paint::Kind::Background, col, row, end - col, bg, {}});
            col = end;
        }
        // Text: runs of one colour without blanks or shapes; shapes one by one.
        for (int col = 0; col < cols;) {
            const Cell& cell = line[static_cast<std::size_t>(col)];
            const std::string fg = colours(cell).first;
            if (cell.width == 0 || cell.ch == U' ' || cell.chars.empty()) {
                ++col;
                continue;
            }
            if (is_shape(cell.ch)) {
                paints.push_back({Paint::Kind::Shape, col, row, 1, fg, std::u32string(1, cell.ch)});
                ++col;
                continue;
            }
            Paint run{Paint::Kind::Text, col, row, 0, fg, {}};
            while (col < cols) {
                const Cell& c = line[static_cast<std::size_t>(col)];
                if (c.width == 0) {  // the right half of a wide character in the run
                    ++run.width;
                    ++col;
                    continue;
                }
                if (c.ch == U' ' || c.chars.empty() || is_shape(c.ch) || colours(c).first != fg)
                    break;
                run.text += c.chars;
                ++run.width;
                ++col;
            }
            paints.push_back(std::move(run));
        }
    }
    return paints;
}

std::string render_svg(const CellGrid& cells) {
    const int rows = static_cast<int>(cells.size());
    const int cols = rows ? static_cast<int>(cells[0].size()) : 0;
    const int width = cols * kCellWidth, height = rows * kCellHeight;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                      std::to_string(width) + " " + std::to_string(height) +
                      "\">\n<g font-family=\"'DejaVu Sans Mono', 'Liberation Mono', monospace\" "
                      "font-size=\"" +
                      std::to_string(kFontSize) + "\" xml:space=\"preserve\">\n";
    // Box drawing of one colour along a row goes into one path, which keeps the file small.
    std::string path, path_colour;
    int path_row = -1;
    const auto flush_path = [&] {
        if (!path.empty())
            svg += "<path d=\"" + path + "\" stroke=\"" + path_colour +
                   "\" stroke-width=\"1.5\" stroke-linecap=\"square\" fill=\"none\"/>\n";
        path.clear();
    };
    for (const Paint& p : paint_cells(cells)) {
        const int x = p.col * kCellWidth, y = p.row * kCellHeight;
        const auto arm =
            p.kind == Paint::Kind::Shape ? box_arms().find(p.text[0]) : box_arms().end();
        if (arm != box_arms().end()) {
            if (p.row != path_row || p.colour != path_colour) flush_path();
            path += box_path(arm->second, x, y);
            path_colour = p.colour;
            path_row = p.row;
            continue;
        }
        flush_path();
        switch (p.kind) {
            case Paint::Kind::Background:
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                       "\" width=\"" + std::to_string(p.width * kCellWidth) + "\" height=\"" +
                       std::to_string(kCellHeight) + "\" fill=\"" + p.colour + "\"/>\n";
                break;
            case Paint::Kind::Text:
                // textLength holds the run to its cells, whatever the font's advance.
                svg += "<text x=\"" + std::to_string(x) + "\" y=\"" +
                       std::to_string(y + kCellHeight - 5) + "\" fill=\"" + p.colour +
                       "\" textLength=\"" + std::to_string(p.width * kCellWidth) +
                       "\" lengthAdjust=\"spacingAndGlyphs\">" + escape_xml(p.text) + "</text>\n";
                break;
            case Paint::Kind::Shape: {
                const Block& b = blocks().at(p.text[0]);
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" +
                       number(y + kCellHeight * b.top / 8.0) + "\" width=\"" +
                       std::to_string(kCellWidth) + "\" height=\"" +
                       number(kCellHeight * (b.bottom - b.top) / 8.0) + "\" fill=\"" + p.colour +
                       "\" fill-opacity=\"" + number(b.opacity) + "\"/>\n";
                break;
            }
        }
    }
    flush_path();
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace ironmarch::e2e
