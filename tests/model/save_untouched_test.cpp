// Loading and saving a file of random bytes changes nothing but the fields the
// editor owns.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "model/load.h"
#include "model/save_plan.h"
#include "savegen.h"

namespace ironmarch::model {
namespace {

// The record bytes a save writes for a present soldier.
std::set<std::size_t> owned_record_bytes() {
    // Offsets count from the start of a record, and the bounds are inclusive: 366 to 371 is six
    // bytes, as long as the padded name "Ivan  " below. A byte too many in this set would let a
    // stray write there go unnoticed.
    std::set<std::size_t> bytes;
    for (std::size_t b = 0; b <= 143; ++b) bytes.insert(b);    // item slots
    for (std::size_t b = 366; b <= 371; ++b) bytes.insert(b);  // name
    for (std::size_t b : {387, 388, 389, 394}) bytes.insert(b);
    for (std::size_t b = 395; b <= 402; ++b) bytes.insert(b);  // agility .. expert class
    bytes.insert(433);                                         // camouflage
    return bytes;
}

struct Case {
    std::uint32_t seed;
    std::set<int> absent;  // soldiers whose first name byte is set to 0
    bool cash;
};

TEST(SaveUntouched, OnlyTheOwnedBytesOfPresentSoldiersAndTheCashChange) {
    const std::set<std::size_t> owned = owned_record_bytes();
    // With seed 4 nobody is present and the cash is off, so not one byte may change. With seed 3
    // soldiers 5 and 6 are absent, the very two whose items are edited below, so those edits must
    // not reach the file.
    const Case cases[] = {
        {1, {}, false},
        {2, {0, 7}, true},
        {3, {1, 2, 3, 4, 5, 6}, true},
        {4, {0, 1, 2, 3, 4, 5, 6, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        savegen::SaveBuilder save = savegen::SaveBuilder::random(24576, c.seed);
        for (int i = 0; i < 8; ++i) {
            // Random bytes may hold a 0 anywhere: give every soldier a definite presence.
            save.byte(name_offset(i), c.absent.count(i) ? 0 : static_cast<std::uint8_t>('A' + i));
        }
        const std::vector<std::uint8_t> before = save.bytes();

        Team team = load_team(before);
        team.cash_bonus = c.cash;
        team.lost[item_index(5, 0)] = true;
        team.item_values[item_index(6, 2)] = 37;
        std::vector<std::uint8_t> after = before;
        ASSERT_TRUE(apply_patch(after, plan_save(team).patch));

        for (std::size_t offset = 0; offset < before.size(); ++offset) {
            bool may_change = c.cash && offset >= kCashOffset && offset < kCashOffset + 3;
            // Inside the records this answer replaces the one for the cash. Everywhere else, bytes
            // from kImageSize on included, just the three cash bytes may differ, and only with the
            // bonus on.
            if (offset >= kHeaderSize && offset < kImageSize) {
                const int i = static_cast<int>((offset - kHeaderSize) / kRecordSize);
                may_change = team.present[i] && owned.count(offset - record_start(i)) != 0;
            }
            if (!may_change) {
                ASSERT_EQ(after[offset], before[offset]) << "offset " << offset;
            }
        }
        for (int i : c.absent) {
            EXPECT_FALSE(team.present[i]);
        }
    }
}

TEST(SaveUntouched, ReloadingASavedFileGivesTheSavedTeam) {
    // Soldier 3's name needs the explicit length 2: made from the bare literal, the string_view
    // would end at the NUL and be empty.
    const std::vector<std::uint8_t> before = savegen::SaveBuilder::random(kImageSize, 42)
                                                 .name(0, "ivan")
                                                 .name(3, std::string_view("\0x", 2))
                                                 .camouflage(0, 7)
                                                 .bytes();
    Team team = load_team(before);
    team.lost[item_index(0, 1)] = true;
    std::vector<std::uint8_t> after = before;
    ASSERT_TRUE(apply_patch(after, plan_save(team).patch));
    const Team reloaded = load_team(after);

    EXPECT_EQ(reloaded.names[0], U"Ivan  ");
    EXPECT_TRUE(reloaded.camouflaged[0]);
    // The file held 7, which counts as camouflaged, but a save writes 255 and does not keep the
    // old value.
    EXPECT_EQ(after[camouflage_offset(0)], 255);
    EXPECT_EQ(reloaded.present, team.present);
    EXPECT_EQ(reloaded.point_values, team.point_values);
    for (int i = 0; i < 8; ++i) {
        for (int s = 0; s < 12; ++s) {
            const std::size_t k = SoldierSlot{i, s}.index();
            // A lost item reads back as 0 only for a present soldier. An absent soldier's record
            // is not written, so his old value stays.
            const int expected = team.present[i] && team.lost[k] ? 0 : team.item_values[k];
            EXPECT_EQ(reloaded.item_values[k], expected) << k;
        }
    }
}

}  // namespace
}  // namespace ironmarch::model
