// The demo saved games hold what the screens and their tests rely on.
#include "demo_saves.h"

#include <gtest/gtest.h>

#include "model/catalogue.h"
#include "model/load.h"

namespace ironmarch::model {
namespace {

TEST(DemoSaves, DemoTeamShowsEveryFeature) {
    const savegen::DemoSave demo = savegen::demo_save();
    EXPECT_EQ(demo.file_name, "DEMO.SAV");
    // Room for the three cash bytes: a save refuses a patch that reaches past the end of the file.
    EXPECT_GE(demo.bytes.size(), kCashOffset + 3);
    const Team team = load_team(demo.bytes);
    EXPECT_EQ(team.present,
              (std::array<bool, 8>{true, true, false, true, true, true, false, true}));
    EXPECT_EQ(team.camouflaged,
              (std::array<bool, 8>{true, false, false, false, false, false, false, true}));
    // The é lies outside ASCII, so this also covers the decoding of names.
    EXPECT_EQ(team.names[4], U"élin");
    EXPECT_EQ(team.point_values[point_index(1, kHealth)], 150);
    EXPECT_EQ(item_caption(team.item_values[item_index(4, 0)]), "-?\?-");
    EXPECT_EQ(team.item_values[item_index(4, 7)], 200);
    EXPECT_EQ(team.item_values[item_index(4, kVestSlot)], 49);
    // Pocket p is slot 7 + p, so mark 2 belongs to slot 9.
    EXPECT_EQ(loaded_pocket_marks(50, true)[2], team.lost[item_index(1, 9)]);
    for (int p = 0; p < 5; ++p) EXPECT_TRUE(team.lost[item_index(3, 7 + p)]);  // no vest
    // Soldier 0 carries only items that their slots accept, checked over all twelve slots.
    for (int s = 0; s < 12; ++s) {
        EXPECT_TRUE(slot_accepts(s, team.item_values[item_index(0, s)]));
    }
}

TEST(DemoSaves, ShortAndRiverFiles) {
    const savegen::DemoSave short_file = savegen::short_save();
    // Ends before the image does, yet must load: soldiers 0 and 1 are present, the second with
    // health 0, and the other six are absent.
    EXPECT_LT(short_file.bytes.size(), kImageSize);
    const Team few = load_team(short_file.bytes);
    EXPECT_TRUE(few.present[0]);
    EXPECT_TRUE(few.present[1]);
    EXPECT_EQ(few.point_values[point_index(1, kHealth)], 0);
    for (int i = 2; i < 8; ++i) {
        EXPECT_FALSE(few.present[i]);
    }

    const savegen::DemoSave river = savegen::river_save();
    EXPECT_EQ(river.bytes.size(), kImageSize);
    const Team all = load_team(river.bytes);
    // The opposite case to the short file: a full image with no absent soldier.
    for (bool present : all.present) {
        EXPECT_TRUE(present);
    }
    EXPECT_EQ(all.names[1], U"Bede");
    EXPECT_EQ(day_line(all), U"Day: 9   Crossing at the red ford");
}

}  // namespace
}  // namespace ironmarch::model
