// The step back (the right button, '-'): for item slots and points, the reverse of a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/item_slots.h"
#include "editing/points.h"

namespace ironmarch::editing {
namespace {

using model::Team;

constexpr int kSoldier = 5;  // any soldier but the first, so index slips show

struct SlotState {
    int value;
    std::array<bool, 5> pockets;  // the soldier's five pocket marks
    bool operator==(const SlotState&) const = default;
};

SlotState state_of(const Team& team, int slot) {
    SlotState s{team.item_values[model::item_index(kSoldier, slot)], {}};
    for (int p = 0; p < 5; ++p) s.pockets[p] = team.lost[model::item_index(kSoldier, 7 + p)];
    return s;
}

std::string describe(const SlotState& s) {
    std::string text = std::to_string(s.value) + " pockets ";
    for (bool lost : s.pockets) text += lost ? 'L' : 'K';
    return text;
}

// For every slot group, from each start the loading leaves consistent: after each click of
// the slot's whole cycle (back to where it started), a step back gives the value and the
// pocket marks from before that click, and stepping on gives the click's result again.
TEST(StepBackTest, AStepBackUndoesEveryClickOfEachSlotsCycleMarksIncluded) {
    const struct {
        const char* group;
        int slot;
        int start;
        std::array<bool, 5> pockets;
    } cases[] = {
        {"left hand", model::kLeftHandSlot, 0, {}},
        {"right hand", model::kRightHandSlot, 17, {}},
        {"head", model::kHeadSlot, 0, {}},
        {"eyes", model::kEyesSlot, 40, {}},
        {"ears", model::kEarsSlot, 0, {}},
        {"body", model::kBodySlot, 46, {}},
        {"pocket", model::kFirstPocketSlot + 2, 121, {}},
        {"vest, none", model::kVestSlot, 0, {true, true, true, true, true}},
        {"vest, 2Vst", model::kVestSlot, 50, {false, false, true, true, true}},
        {"vest, 5Vst", model::kVestSlot, 53, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Team team;
        const model::SoldierSlot at{kSoldier, c.slot};
        team.item_values[at.index()] = c.start;
        for (int p = 0; p < 5; ++p) team.lost[model::item_index(kSoldier, 7 + p)] = c.pockets[p];
        const SlotState start = state_of(team, c.slot);
        int clicks = 0;
        do {
            const SlotState before = state_of(team, c.slot);
            click_item(team, at);
            const SlotState after = state_of(team, c.slot);
            step_back_item(team, at);
            ASSERT_EQ(state_of(team, c.slot), before)
                << "after click " << clicks << " to " << describe(after) << ": "
                << describe(state_of(team, c.slot)) << " instead of " << describe(before);
            click_item(team, at);
            ASSERT_EQ(state_of(team, c.slot), after);
            ++clicks;
        } while (state_of(team, c.slot) != start && clicks < 200);
        EXPECT_LT(clicks, 200) << "the cycle never came back";
        // Only the vest slot changes marks; only the soldier's own slots change.
        for (std::size_t k = 0; k < team.item_values.size(); ++k)
            if (k / 12 != kSoldier) {
                EXPECT_EQ(team.item_values[k], 0) << k;
            }
    }
}

TEST(StepBackTest, AStepBackGoesToThePreviousValueTheSlotAccepts) {
    const struct {
        int slot;
        int from;
        int to;
    } cases[] = {
        {model::kLeftHandSlot, 0, 121},     // the empty slot wraps to the last item
        {model::kLeftHandSlot, 20, 17},     // 18 and 19 are no items
        {model::kLeftHandSlot, 54, 34},     // the head, eyes, ears, body and vest values
        {model::kLeftHandSlot, 200, 121},   // a loaded value beyond the list: the last item
        {model::kFirstPocketSlot, 35, 34},  // a loaded helmet in a pocket
        {model::kHeadSlot, 0, 38},         {model::kHeadSlot, 35, 0}, {model::kHeadSlot, 200, 38},
        {model::kEyesSlot, 0, 40},         {model::kEarsSlot, 0, 43}, {model::kBodySlot, 0, 48},
        {model::kBodySlot, 53, 48},  // a loaded vest in the body slot
        {model::kVestSlot, 0, 53},         {model::kVestSlot, 49, 0},
    };
    for (const auto& c : cases) {
        Team team;
        team.item_values[model::item_index(kSoldier, c.slot)] = c.from;
        step_back_item(team, {kSoldier, c.slot});
        EXPECT_EQ(team.item_values[model::item_index(kSoldier, c.slot)], c.to)
            << "slot " << c.slot << " from " << c.from;
    }
}

TEST(StepBackTest, AStepBackOnAVestMarksThePocketsItHolds) {
    const struct {
        int from;
        int to;
        std::array<bool, 5> lost;
    } cases[] = {
        {0, 53, {false, false, false, false, false}}, {53, 52, {false, false, false, false, true}},
        {52, 51, {false, false, false, true, true}},  {51, 50, {false, false, true, true, true}},
        {50, 49, {true, true, true, true, true}},     {49, 0, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        Team team;
        team.item_values[model::item_index(kSoldier, model::kVestSlot)] = c.from;
        // Marks that no vest would leave: every one of them is set.
        for (int p = 0; p < 5; ++p) team.lost[model::item_index(kSoldier, 7 + p)] = p % 2 == 0;
        step_back_item(team, {kSoldier, model::kVestSlot});
        const SlotState got = state_of(team, model::kVestSlot);
        EXPECT_EQ(got, (SlotState{c.to, c.lost})) << c.from << " gave " << describe(got);
    }
}

TEST(StepBackTest, APointStepsBackOneAndWrapsAtTheEdgesOfItsRange) {
    const struct {
        int attribute;
        int from;
        int to;
    } cases[] = {
        {model::kExpertClass, 9, 8},     {model::kExpertClass, 2, 1},
        {model::kExpertClass, 1, 9},   // the reverse of 9 -> 1
        {model::kExpertClass, 0, 9},   // a loaded value below the range
        {model::kExpertClass, 12, 9},  // and above it: the top
        {model::kMarksmanship, 100, 99}, {model::kMarksmanship, 1, 0},
        {model::kMarksmanship, 0, 100},  // the reverse of 100 -> 0
        {model::kHealth, 150, 100},      // a loaded value above the range: the top
        {model::kHealth, 101, 100},      {model::kHealth, 255, 100},
    };
    for (const auto& c : cases) {
        Team team;
        const model::SoldierAttribute at{kSoldier, c.attribute};
        team.point_values[at.index()] = c.from;
        step_back_point(team, at);
        EXPECT_EQ(team.point_values[at.index()], c.to)
            << "attribute " << c.attribute << " from " << c.from;
        for (std::size_t k = 0; k < team.point_values.size(); ++k)
            if (k != at.index()) {
                EXPECT_EQ(team.point_values[k], 0) << k;
            }
    }
    // Within the ranges a step back undoes a click exactly, for every value.
    for (int a : {model::kExpertClass, model::kWisdom}) {
        const int low = a == model::kExpertClass ? 1 : 0;
        const int high = a == model::kExpertClass ? 9 : 100;
        for (int v = low; v <= high; ++v) {
            Team team;
            const model::SoldierAttribute at{kSoldier, a};
            team.point_values[at.index()] = v;
            click_point(team, at);
            step_back_point(team, at);
            EXPECT_EQ(team.point_values[at.index()], v) << "attribute " << a;
        }
    }
}

}  // namespace
}  // namespace ironmarch::editing
