// Random screens for the terminal layer's tests: runs of cells in one look, as controls draw
// them, with now and then a run of blanks, as the insides of labels and frames are.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>

#include "forms/cell.h"

namespace ironmarch::testing {

// Characters that matter to the writer: blanks, ASCII, box drawing, Latin letters in two
// and three bytes, control characters and a wide one (both drawn as placeholders).
inline constexpr char32_t kScreenChars[] = {U' ', U'a', U'Z',    U'7',    U'─',      U'║',
                                            U'ä', U'€', U'\x1b', U'\x7f', U'\u4e00', U'█'};

inline forms::CellBuffer random_screen(std::mt19937& rng) {
    forms::CellBuffer b;
    std::uniform_int_distribution<int> ch(0, std::size(kScreenChars) - 1), attr(0, 255);
    std::uint8_t a = 0;
    for (int row = 0; row < b.rows(); ++row)
        for (int col = 0; col < b.cols(); ++col) {
            if (rng() % 7 == 0) a = static_cast<std::uint8_t>(attr(rng));
            if (rng() % 40 == 0) {
                const int end = std::min(b.cols(), col + 1 + static_cast<int>(rng() % 40));
                for (; col < end - 1; ++col) b.put(col, row, U' ', a);
                b.put(col, row, U' ', a);
                continue;
            }
            b.put(col, row, kScreenChars[ch(rng)], a);
        }
    return b;
}

}  // namespace ironmarch::testing
