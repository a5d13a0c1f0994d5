// The saved game that the screen tests load.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savegen.h"
#include "support/temp_tree.h"

namespace ironmarch::testing {

// A team on random bytes, so that any byte the editor should not touch is telling:
// soldier 0 "kira" camouflaged with a scoped magnum and a 2-pocket vest, soldier 3
// absent, soldier 5 with an empty vest and an unknown item value.
inline std::vector<std::uint8_t> team_file(std::size_t length = 24576) {
    savegen::SaveBuilder b = savegen::SaveBuilder::random(length, 7);
    b.day(12).header_text("Northern pass");
    for (int i = 0; i < 8; ++i) {
        b.name(i, i == 3 ? "" : std::string("sold") + static_cast<char>('a' + i));
        b.points(i, std::vector<std::uint8_t>{3, 40, 41, 42, 43, 44, 45, 46, 80});
        b.camouflage(i, 0);
        for (int s = 0; s < 12; ++s) b.item(i, s, 0);
        b.item(i, 6, 53);  // a 5-pocket vest
    }
    b.name(0, "kira").camouflage(0, 9).item(0, 0, 4).item(0, 6, 50).item(0, 7, 28).item(0, 9, 73);
    b.point(0, 8, 150);
    b.item(5, 6, 0).item(5, 1, 200);
    return b.bytes();
}

}  // namespace ironmarch::testing
