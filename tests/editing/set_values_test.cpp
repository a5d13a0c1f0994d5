// Fields set to a given value, as --apply sets them: the rules of the clicks, refusals that
// change nothing, and a value equal to the one held that is no edit.
#include "editing/set_values.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/test_case.h"

namespace ironmarch::editing {
namespace {

using model::Team;

constexpr int kSoldier = 2;
constexpr int kAbsent = 5;

Team team() {
    Team t;
    t.present.fill(true);
    t.present[kAbsent] = false;
    t.names[kSoldier] = U"Hale  ";
    return t;
}

std::array<bool, 5> pockets(const Team& t, int i) {
    std::array<bool, 5> lost{};
    for (int p = 0; p < 5; ++p) lost[p] = t.lost[model::item_index(i, 7 + p)];
    return lost;
}

TEST(SetValuesTest, ItemsOnlyWhereTheSlotHoldsThem) {
    struct Case {
        int slot;
        int value;
        Refusal want;
    };
    for (const Case c : {
             Case{0, 4, Refusal::None},             // .357 in a hand
             Case{7, 121, Refusal::None},           // the last item in a pocket
             Case{2, 35, Refusal::None},            // a helmet on the head
             Case{2, 45, Refusal::SlotCannotHold},  // body armour on the head
             Case{0, 35, Refusal::SlotCannotHold},  // a helmet in a hand
             Case{5, 50, Refusal::SlotCannotHold},  // a vest with pockets as body armour
             Case{6, 48, Refusal::SlotCannotHold},  // body armour as the vest
             Case{0, 18, Refusal::SlotCannotHold},  // a value without an item
             Case{0, 200, Refusal::SlotCannotHold},
             Case{0, -1, Refusal::SlotCannotHold},
         }) {
        Team t = team();
        t.item_values[model::item_index(kSoldier, c.slot)] = 1;  // so 0 would be a change too
        const Team before = t;
        EXPECT_EQ(set_item(t, {kSoldier, c.slot}, c.value), c.want) << c.slot << " " << c.value;
        const int held = t.item_values[model::item_index(kSoldier, c.slot)];
        EXPECT_EQ(held, c.want == Refusal::None ? c.value : 1) << c.slot << " " << c.value;
        if (c.want != Refusal::None) {
            EXPECT_EQ(t.item_values, before.item_values);
        }
    }
}

// A vest marks the pockets as the clicks that reach it on screen do: every way to the vests
// with three to five pockets passes "2Vst", which keeps pockets 1 and 2.
TEST(SetValuesTest, AVestMarksThePocketsAsTheClicksToItDo) {
    constexpr bool L = true, K = false;
    struct Case {
        int from;
        int to;
        std::array<bool, 5> lost;
    };
    for (const Case c : {
             Case{0, 53, {K, K, K, K, K}},
             Case{0, 51, {K, K, K, L, L}},
             Case{53, 52, {K, K, K, K, L}},  // round by none, ulVs, 2Vst
             Case{52, 49, {L, L, L, L, L}},
             Case{50, 0, {L, L, L, L, L}},
             Case{0, 50, {K, K, L, L, L}},
         }) {
        Team t = team();
        t.item_values[model::item_index(kSoldier, 6)] = c.from;
        for (int p = 0; p < 5; ++p) t.lost[model::item_index(kSoldier, 7 + p)] = true;
        ASSERT_EQ(set_item(t, {kSoldier, 6}, c.to), Refusal::None);
        EXPECT_EQ(t.item_values[model::item_index(kSoldier, 6)], c.to);
        EXPECT_EQ(pockets(t, kSoldier), c.lost) << c.from << " -> " << c.to;
    }
}

// A loaded ultra vest keeps its pockets by the loading rule; setting it to itself is no
// edit, so the marks stay.
TEST(SetValuesTest, AValueEqualToTheOneHeldChangesNothingEvenOnAnAbsentSoldier) {
    Team t = team();
    t.item_values[model::item_index(kSoldier, 6)] = 49;
    t.item_values[model::item_index(kAbsent, 0)] = 200;
    t.point_values[model::point_index(kAbsent, 8)] = 150;
    t.point_values[model::point_index(kSoldier, 8)] = 150;
    const Team before = t;
    EXPECT_EQ(set_item(t, {kSoldier, 6}, 49), Refusal::None);
    EXPECT_EQ(set_item(t, {kAbsent, 0}, 200), Refusal::None);
    EXPECT_EQ(set_point(t, {kAbsent, 8}, 150), Refusal::None);
    EXPECT_EQ(set_point(t, {kSoldier, 8}, 150), Refusal::None);  // out of range, but held
    EXPECT_EQ(set_name(t, kSoldier, U"Hale"), Refusal::None);    // saving adds the blanks
    EXPECT_EQ(set_camouflage(t, kAbsent, false), Refusal::None);
    EXPECT_EQ(t.lost, before.lost);
    EXPECT_EQ(t.names, before.names);
    EXPECT_EQ(t.item_values, before.item_values);
}

TEST(SetValuesTest, AnAbsentSoldierTakesNoEdit) {
    Team t = team();
    const Team before = t;
    EXPECT_EQ(set_item(t, {kAbsent, 0}, 4), Refusal::AbsentSoldier);
    EXPECT_EQ(set_point(t, {kAbsent, 1}, 50), Refusal::AbsentSoldier);
    EXPECT_EQ(set_name(t, kAbsent, U"Bob"), Refusal::AbsentSoldier);
    EXPECT_EQ(set_camouflage(t, kAbsent, true), Refusal::AbsentSoldier);
    EXPECT_EQ(t.item_values, before.item_values);
    EXPECT_EQ(t.point_values, before.point_values);
    EXPECT_EQ(t.names, before.names);
    EXPECT_EQ(t.camouflaged, before.camouflaged);
}

TEST(SetValuesTest, PointsWithinTheirRange) {
    struct Case {
        int attribute;
        int value;
        bool accepted;
    };
    for (const Case c : {
             Case{0, 1, true},
             Case{0, 9, true},
             Case{0, 0, false},
             Case{0, 10, false},
             Case{1, 0, true},
             Case{1, 100, true},
             Case{8, 101, false},
             Case{8, -1, false},
             Case{7, 55, true},
         }) {
        Team t = team();
        t.point_values[model::point_index(kSoldier, c.attribute)] = 5;
        const Refusal got = set_point(t, {kSoldier, c.attribute}, c.value);
        EXPECT_EQ(got, c.accepted ? Refusal::None : Refusal::OutOfRange) << c.attribute;
        EXPECT_EQ(t.point_values[model::point_index(kSoldier, c.attribute)],
                  c.accepted ? c.value : 5);
    }
}

TEST(SetValuesTest, NamesOfSixCharactersTheCodePageHas) {
    // A name, and whether it is refused.
    const testing::TestCase<std::u32string, Refusal> cases[] = {
        {U"Zed", Refusal::None},
        {U"\u00C9lin\u00E8s", Refusal::None},  // six accented letters of the page
        {U"", Refusal::None},                  // saving writes the default name
        {U"Bobbyyy", Refusal::NameTooLong},
        {U"B\u20ACb", Refusal::NotInCodePage},  // the euro sign
        {U"Jo\U0001F600", Refusal::NotInCodePage},
    };
    for (const auto& c : cases) {
        Team t = team();
        EXPECT_EQ(set_name(t, kSoldier, c.in), c.out) << c;
        EXPECT_EQ(t.names[kSoldier], c.out == Refusal::None ? c.in : U"Hale  ") << c;
    }
}

TEST(SetValuesTest, TheSwitches) {
    Team t = team();
    EXPECT_EQ(set_camouflage(t, kSoldier, true), Refusal::None);
    EXPECT_TRUE(t.camouflaged[kSoldier]);
    EXPECT_EQ(set_camouflage(t, kSoldier, true), Refusal::None);
    EXPECT_TRUE(t.camouflaged[kSoldier]);
    set_cash_bonus(t, true);
    set_cash_bonus(t, true);
    EXPECT_TRUE(t.cash_bonus);
    set_cash_bonus(t, false);
    EXPECT_FALSE(t.cash_bonus);
}

}  // namespace
}  // namespace ironmarch::editing
