// The properties the input decoder keeps for any bytes whatsoever; shared by the libFuzzer
// target and the corpus replay.
#pragma once

#include <cstdint>
#include <span>

namespace ironmarch::fuzz {

// Decodes data whole, split in two at a point it chooses, and byte by byte; aborts with a
// message on stderr when the events differ or one of them is impossible.
void check_input(std::span<const std::uint8_t> data);

}  // namespace ironmarch::fuzz
