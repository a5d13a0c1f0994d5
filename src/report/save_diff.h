// Two saved games compared soldier by soldier: every field shown by --print that differs,
// the stored cash bytes, and how many other bytes differ.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "report/escape.h"

namespace ironmarch::report {

struct SaveDiff {
    std::string text;   // one line per difference, then the cash bytes and the other bytes
    std::string json;   // the same as one JSON object, in ASCII
    bool equal = true;  // the two files hold the same bytes
};

// Compares the whole contents of two files. The soldiers are the teams that loading gives
// (lost marks by the loading rule); a byte of a field listed as changed is not counted
// again among the other bytes, and bytes beyond the shorter file's end all count.
SaveDiff diff_saves(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                    Charset charset);

}  // namespace ironmarch::report
