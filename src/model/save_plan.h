// Planning a save: the team turned into the patch, the list of bytes to write into a saved
// game. Writing it into the file is game_file.h's write_patch.
//
// The patch is computed from the model alone, before any file is opened, so a
// save either has its whole list ready or writes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/format.h"
#include "model/patch.h"
#include "model/team.h"

namespace ironmarch::model {

struct SavePlan {
    std::vector<PatchByte> patch;                     // ascending offsets, each once
    std::array<std::u32string, kSoldierCount> names;  // the name boxes after saving
};

// The name used when the first six characters of a name box are blanks.
inline constexpr std::u32string_view kDefaultName = U"Donisl";

// The cash written with the bonus on: the three low bytes of 720896, little-endian.
inline constexpr std::array<std::uint8_t, kCashLength> kCashBonusBytes = {0x00, 0x00, 0x0B};

// Everything a save writes: for each present soldier in order the item slots,
// the name, health and its copy, the constant bytes 0 and 100, agility to expert
// class and the camouflage byte; then the cash bytes when the bonus is on. Absent
// soldiers contribute no byte. Model values outside 0 to 255 are clamped.
SavePlan plan_save(const Team& team);

// The name box text after saving: six blanks appended, or "Donisl" when the first
// six characters would all be blanks.
std::u32string saved_name_text(const std::u32string& box);

// The six name bytes written for a name box: its first six characters after
// saved_name_text, encoded (a character code page 850 lacks becomes '?'), the
// first upper-cased, the other five lower-cased.
std::array<std::uint8_t, kNameLength> name_bytes(const std::u32string& box);

// The twelve bytes of an item slot holding value; a lost slot is written empty.
std::array<std::uint8_t, kItemSlotSize> item_slot_bytes(int value, bool lost);

}  // namespace ironmarch::model
