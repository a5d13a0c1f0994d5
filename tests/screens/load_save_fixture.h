// The fixture of the loading and saving tests: TEAM.SAV, made by team_file(), in the tree's
// "start" directory, what a save of its team, unedited, makes of a file, and a save of it
// refused.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "screen_harness.h"
#include "support/temp_tree.h"
#include "team_file.h"

namespace ironmarch::screens {

using Bytes = std::vector<std::uint8_t>;

// Puts bytes into soldier i's record at record offset n.
inline void put(Bytes& file, int soldier, std::size_t n, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + 28 + 512 * soldier + static_cast<long>(n));
}

// What a save of team_file()'s team, unedited, makes of the file `before`, written out by
// hand: every present soldier's items as new, pockets beyond the vest empty, the names cut to
// six letters and capitalised, camouflage as 255 or 0, health twice, 0 and 100, the points
// from agility down to expert class.
inline Bytes team_saved_over(Bytes file) {
    const Bytes nothing(12, 0);
    const Bytes vest5 = {53, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::pair<int, const char*> soldiers[] = {{0, "Kira  "}, {1, "Soldb "}, {2, "Soldc "},
                                                    {4, "Solde "}, {5, "Soldf "}, {6, "Soldg "},
                                                    {7, "Soldh "}};
    for (auto [i, name] : soldiers) {
        for (int s = 0; s < 12; ++s)
            put(file, i, 12 * static_cast<std::size_t>(s), s == 6 ? vest5 : nothing);
        put(file, i, 366, Bytes(name, name + 6));
        put(file, i, 387, {80, 80, 0});
        put(file, i, 394, {100, 46, 45, 44, 43, 42, 41, 40, 3});
        put(file, i, 433, {0});
    }
    // Kira: a scoped .357, the 2-pocket vest, grenades in pocket 1; the first aid kit in
    // pocket 3 lies beyond the vest and goes. Health 150, camouflaged.
    put(file, 0, 0, {4, 10, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0});
    put(file, 0, 72, {50, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put(file, 0, 84, {28, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100});
    put(file, 0, 387, {150, 150, 0});
    put(file, 0, 433, {255});
    // Soldier 5: an unknown value 200 in the right hand, no vest.
    put(file, 5, 12, {200, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    put(file, 5, 72, nothing);
    return file;
}

struct LoadSaveTest : ::testing::Test {
    LoadSaveTest() { testing::write_bytes(tree.path("start/TEAM.SAV"), original); }
    // Loads TEAM.SAV in s, goes back to the file screen by MENUE and clicks SAVE there: the
    // save must be refused with its message box, TEAM.SAV left as it was.
    void expect_save_refused(testing::ScreenHarness& s) {
        s.double_click_file("TEAM.SAV");
        s.click(5, 49);
        s.expect_message();
        s.click(5, 43);
        EXPECT_EQ(s.message, kCantSave);
        EXPECT_EQ(testing::read_bytes(tree.path("start/TEAM.SAV")), original);
    }
    testing::TempTree tree;
    std::vector<std::uint8_t> original = (tree.dir("start"), testing::team_file());
};

}  // namespace ironmarch::screens
