// A patch: the bytes a save writes into a saved game, each at its offset. Planned from the
// team (save_plan.h), written into the file (game_file.h) or into an image in memory.
#pragma once

#include <cstdint>
#include <span>

namespace ironmarch::model {

// One byte to write: its file offset and its new value.
struct PatchByte {
    std::uint32_t offset;
    std::uint8_t value;
    friend bool operator==(const PatchByte&, const PatchByte&) = default;
};

// Writes patch into image in memory, as the file layer writes it into a file: if
// any byte lies at or beyond the image's end, nothing is written and the result
// is false.
bool apply_patch(std::span<std::uint8_t> image, std::span<const PatchByte> patch);

}  // namespace ironmarch::model
