// The copy source and its three modes, what a copy moves and what it leaves alone, and the
// two switches that travel with (camouflage) or apart from (cash) a soldier.
#include <gtest/gtest.h>

#include <string>

#include "editing/copying.h"
#include "editing/item_slots.h"
#include "editing/switches.h"
#include "support/test_case.h"

namespace ironmarch::editing {
namespace {

using model::CopyMode;
using model::Team;

std::size_t item(int i, int s) {
    return model::SoldierSlot{i, s}.index();
}
std::size_t point(int i, int a) {
    return model::SoldierAttribute{i, a}.index();
}
// Pocket p (0 for pocket 1) of soldier i.
std::size_t pocket(int i, int p) {
    return model::SoldierSlot{i, model::kVestSlot}.pocket(model::kPockets[p]).index();
}

// A team in which every soldier's values are his own: soldier i holds 10 * i + s in
// slot s and 10 * i + a in attribute a, soldiers 2 and 6 are camouflaged, names differ.
Team distinct_team() {
    Team team;
    for (int i = 0; i < 8; ++i) {
        for (int s = 0; s < 12; ++s) team.item_values[item(i, s)] = 10 * i + s;
        for (int a = 0; a < 9; ++a) team.point_values[point(i, a)] = 10 * i + a;
        team.names[i] = std::u32string(1, U'A' + static_cast<char32_t>(i));
        team.present[i] = i != 7;
        team.camouflaged[i] = i == 2 || i == 6;
    }
    for (int k = 0; k < 96; ++k) team.lost[k] = k % 5 == 0;
    return team;
}

std::string sources(const Team& team) {
    // One letter per soldier: r, m, b for the source in each mode, g for the others.
    std::string shown;
    for (int i = 0; i < 8; ++i) {
        if (i != team.copy_source) {
            shown += 'g';
            continue;
        }
        switch (team.copy_mode) {
            case CopyMode::ItemsAndPoints:
                shown += 'r';
                break;
            case CopyMode::ItemsOnly:
                shown += 'm';
                break;
            case CopyMode::PointsOnly:
                shown += 'b';
                break;
        }
    }
    return shown;
}

TEST(CopyingTest, SourceClicksCycleTheModeOrMoveTheSource) {
    Team team;  // as loaded: soldier 0 in mode items and points
    EXPECT_EQ(sources(team), "rggggggg");
    // The soldier whose source is clicked, and the sources shown after.
    const testing::TestCase<int, std::string> steps[] = {
        {1, "grgggggg"}, {1, "gmgggggg"}, {1, "gbgggggg"},
        {1, "grgggggg"}, {1, "gmgggggg"}, {4, "ggggrggg"},  // another soldier starts again at red
        {4, "ggggmggg"}, {4, "ggggbggg"}, {0, "rggggggg"},
    };
    for (const auto& step : steps) {
        click_source(team, step.in);
        EXPECT_EQ(sources(team), step.out) << "after a click on " << step.in;
    }
}

void expect_items_of(const Team& team, int d, int src) {
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(team.item_values[item(d, s)], team.item_values[item(src, s)]) << "slot " << s;
    EXPECT_EQ(team.camouflaged[d], team.camouflaged[src]);
}

void expect_points_of(const Team& team, int d, int src) {
    for (int a = 0; a < 9; ++a)
        EXPECT_EQ(team.point_values[point(d, a)], team.point_values[point(src, a)])
            << "attribute " << a;
}

TEST(CopyingTest, EachModeCopiesItsPartAndLeavesEverythingElseAlone) {
    const struct {
        CopyMode mode;
        bool items;
        bool points;
    } cases[] = {
        {CopyMode::ItemsAndPoints, true, true},
        {CopyMode::ItemsOnly, true, false},
        {CopyMode::PointsOnly, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const Team before = [&] {
            Team t = distinct_team();
            t.copy_source = 2;
            t.copy_mode = c.mode;
            return t;
        }();
        Team team = before;
        EXPECT_TRUE(copy_onto(team, 4));

        Team want = before;
        if (c.items) {
            for (int s = 0; s < 12; ++s) want.item_values[48 + s] = before.item_values[24 + s];
            want.camouflaged[4] = true;
        }
        if (c.points)
            for (int a = 0; a < 9; ++a) want.point_values[36 + a] = before.point_values[18 + a];
        EXPECT_EQ(team.item_values, want.item_values);
        EXPECT_EQ(team.point_values, want.point_values);
        EXPECT_EQ(team.camouflaged, want.camouflaged);
        // Names, present flags and every lost mark (the destination's too) stay.
        EXPECT_EQ(team.names, before.names);
        EXPECT_EQ(team.present, before.present);
        EXPECT_EQ(team.lost, before.lost);
        EXPECT_EQ(team.copy_source, 2);
        EXPECT_EQ(team.copy_mode, c.mode);
    }
}

TEST(CopyingTest, RightAfterLoadingACopyTakesEverythingOfSoldierZero) {
    Team team = distinct_team();
    team.camouflaged[0] = true;
    EXPECT_TRUE(copy_onto(team, 2));
    expect_items_of(team, 2, 0);
    expect_points_of(team, 2, 0);
}

TEST(CopyingTest, ACopyOntoTheSourceItselfChangesNothing) {
    for (CopyMode mode : {CopyMode::ItemsAndPoints, CopyMode::ItemsOnly, CopyMode::PointsOnly}) {
        Team team = distinct_team();
        team.copy_source = 5;
        team.copy_mode = mode;
        const Team before = team;
        EXPECT_FALSE(copy_onto(team, 5));
        EXPECT_EQ(team.item_values, before.item_values);
        EXPECT_EQ(team.point_values, before.point_values);
        EXPECT_EQ(team.camouflaged, before.camouflaged);
    }
}

TEST(CopyingTest, TheDestinationKeepsItsPocketMarksWhateverVestItReceives) {
    Team team;
    team.present.fill(true);
    // Soldier 1 wears a 5-pocket vest; soldier 3 had his vest stepped to none.
    refresh_item_slot(team, {1, 6}, 53);
    refresh_item_slot(team, {3, 6}, 0);
    for (int p = 0; p < 5; ++p) team.item_values[pocket(1, p)] = 15;
    click_source(team, 1);
    copy_onto(team, 3);
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(team.item_values[pocket(3, p)], 15);
        EXPECT_TRUE(team.lost[pocket(3, p)]) << "pocket " << p + 1;
    }
    // Stepping the destination's vest once round (none, "ulVs", "2Vst" ... "5Vst") gives
    // the pockets back.
    for (int clicks = 0; clicks < 6; ++clicks) click_item(team, {3, 6});
    EXPECT_EQ(team.item_values[item(3, 6)], 53);
    for (int p = 0; p < 5; ++p) EXPECT_FALSE(team.lost[pocket(3, p)]) << "pocket " << p + 1;
}

TEST(SwitchesTest, CamouflageTogglesPerSoldierAndCashForTheSquad) {
    Team team;
    team.camouflaged[4] = true;
    toggle_camouflage(team, 4);
    EXPECT_EQ(team.camouflaged, (std::array<bool, 8>{}));
    toggle_camouflage(team, 4);
    toggle_camouflage(team, 6);
    EXPECT_EQ(team.camouflaged,
              (std::array<bool, 8>{false, false, false, false, true, false, true, false}));

    EXPECT_FALSE(team.cash_bonus);
    toggle_cash_bonus(team);
    EXPECT_TRUE(team.cash_bonus);
    toggle_cash_bonus(team);
    EXPECT_FALSE(team.cash_bonus);
}

}  // namespace
}  // namespace ironmarch::editing
