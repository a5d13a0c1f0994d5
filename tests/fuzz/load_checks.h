// The properties that loading and saving keep for any input whatsoever; shared by
// the libFuzzer target and the corpus replay.
#pragma once

#include <cstdint>
#include <span>

namespace ironmarch::fuzz {

// Loads data as a saved game, plans a save, applies it and loads again; aborts
// with a message on stderr when a property does not hold.
void check_load_and_save(std::span<const std::uint8_t> data);

}  // namespace ironmarch::fuzz
