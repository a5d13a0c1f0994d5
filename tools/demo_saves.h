// The demo saved games: small fictional teams that show every kind of slot,
// mounted extras, stacks, vests of each size, values the catalogue lacks and
// points outside the editing ranges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ironmarch::savegen {

struct DemoSave {
    std::string file_name;
    std::vector<std::uint8_t> bytes;
};

// DEMO.SAV: 24576 bytes, long enough for the cash field; six soldiers present,
// two absent. Soldier 0 is camouflaged and fully equipped, 1 wears a 2-pocket
// vest and has health 150, 3 has no vest, 4 has the ultra vest, an accented name
// and the unknown values 19 and 200, 7 is camouflaged for a single day.
DemoSave demo_save();

// SHORT.SAV: 920 bytes, so soldier 1's name is in the file but his points and
// camouflage byte are not (they load as 0) and soldiers 2 to 7 are absent.
DemoSave short_save();

// RIVER.SAV: exactly 4124 bytes (no room for the cash field), day 9, all eight
// soldiers present.
DemoSave river_save();

std::vector<DemoSave> demo_saves();

}  // namespace ironmarch::savegen
