// Saved games for the end-to-end tests that compare a saved file byte by byte with bytes
// written out by hand: every byte the editor does not write holds a non-zero pattern, so that
// a stray write shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "savegen.h"

namespace ironmarch::e2e {

using Bytes = std::vector<std::uint8_t>;

// The pattern's byte at a file offset: 0x31 to 0xF1, never 0.
inline std::uint8_t pattern(std::size_t offset) {
    return static_cast<std::uint8_t>(0x31 + (offset * 37) % 0xC1);
}

// A file of length bytes, each the pattern's, for the fields of the test's own to be set on.
inline savegen::SaveBuilder patterned_save(std::size_t length) {
    savegen::SaveBuilder b = savegen::SaveBuilder::zeros(length);
    for (std::size_t k = 0; k < length; ++k) b.byte(k, pattern(k));
    return b;
}

// Writes values over bytes from offset on (which must lie in bytes).
inline void put(Bytes& bytes, std::size_t offset, const Bytes& values) {
    for (std::size_t k = 0; k < values.size(); ++k) bytes.at(offset + k) = values[k];
}

}  // namespace ironmarch::e2e
