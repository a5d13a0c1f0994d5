// The cell buffer: what the kit draws into and the backend presents.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ironmarch::forms {

// A PC text colour, 0 black to 15 bright white.
using Colour = std::uint8_t;

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 50;

// The largest Unicode code point; a cell holds nothing above it.
inline constexpr char32_t kLastCodePoint = U'\U0010FFFF';

// One character cell with the PC attribute: background * 16 + foreground. Packed into four
// bytes without padding, the character in 24 bits (all of Unicode needs 21) and the
// attribute in the other 8, so that a whole screen is 16 KB and a cell compares as one word.
struct Cell {
    char32_t ch : 24 = U' ';
    std::uint8_t attr : 8 = 0x07;

    Colour fore() const { return attr & 0x0F; }
    Colour back() const { return attr >> 4; }
    bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 4);

constexpr std::uint8_t make_attr(Colour back, Colour fore) {
    return static_cast<std::uint8_t>((back & 0x0F) << 4 | (fore & 0x0F));
}

struct Rect {
    int col = 0;
    int row = 0;
    int width = 0;
    int height = 0;

    bool contains(int c, int r) const {
        return c >= col && c < col + width && r >= row && r < row + height;
    }
    bool empty() const { return width <= 0 || height <= 0; }
    Rect intersect(const Rect& o) const;
    // The smallest rectangle that holds both; an empty one adds nothing.
    Rect unite(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// Dashed: single corners with light dashed lines, the frame of a control that does not act.
enum class Border { None, Single, Double, Dashed };

// A grid of cells with a clip rectangle; every write outside the clip is dropped, which
// is how controls are clipped to their size and to the frame that holds them.
class CellBuffer {
  public:
    CellBuffer(int cols = kScreenCols, int rows = kScreenRows);

    int cols() const { return cols_; }
    int rows() const { return rows_; }
    const Cell& at(int col, int row) const { return cells_[row * cols_ + col]; }
    const std::vector<Cell>& cells() const { return cells_; }

    void set_clip(const Rect& clip);
    void reset_clip();
    const Rect& clip() const { return clip_; }

    void put(int col, int row, char32_t ch, std::uint8_t attr);
    void fill(const Rect& r, char32_t ch, std::uint8_t attr);
    // Writes text from (col, row) on one line; returns the column after the last cell.
    int text(int col, int row, std::u32string_view s, std::uint8_t attr);
    void border(const Rect& r, Border style, std::uint8_t attr);

    // The characters of one row, for tests and diagnostics.
    std::u32string row_text(int row) const;

    bool operator==(const CellBuffer&) const = default;

  private:
    int cols_;
    int rows_;
    Rect clip_;
    std::vector<Cell> cells_;
};

}  // namespace ironmarch::forms
