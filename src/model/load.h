// Loading: the bytes of a saved game turned into a fresh team.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/team.h"

namespace ironmarch::model {

// The team that a saved game's image describes. The image may have any length:
// a shorter one reads as if filled up with 0 bytes to kImageSize, bytes beyond
// kImageSize are ignored. Every field of the result is set, so nothing of an
// earlier load survives: the cash bonus is off, soldier 0 is the copy source for
// items and points, and only the pocket rule of the vest sets lost marks.
Team load_team(std::span<const std::uint8_t> image);

// The lost marks that loading gives pockets 1 to 5 for the vest value of a
// soldier: 2Vst loses pockets 3 to 5, 3Vst 4 and 5, 4Vst 5, 5Vst none; no vest
// loses all five when the soldier is present and none when he is absent; any
// other value, the ultra vest and unknown values included, loses none.
std::array<bool, kPocketCount> loaded_pocket_marks(int vest_value, bool present);

}  // namespace ironmarch::model
