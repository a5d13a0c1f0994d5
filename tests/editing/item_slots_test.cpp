// Item slots under clicks and digit jumps: the order each slot steps through, the digit
// jumps, the pockets a new vest marks, and loaded values the slot does not accept.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "editing/item_slots.h"
#include "support/test_case.h"

namespace ironmarch::editing {
namespace {

using model::Team;

constexpr int kSoldier = 3;  // any soldier but the first, so index slips show

model::SoldierSlot slot_of(int slot) {
    return {kSoldier, slot};
}
int k_of(int slot) {
    return static_cast<int>(slot_of(slot).index());
}
// Pocket p (0 for pocket 1) of the soldier.
std::size_t pocket_k(int p) {
    return slot_of(model::kVestSlot).pocket(model::kPockets[p]).index();
}

std::vector<int> range(int from, int to) {
    std::vector<int> values;
    for (int v = from; v <= to; ++v) values.push_back(v);
    return values;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The values a slot holds under repeated clicks from 0 until it is back at 0.
std::vector<int> click_cycle(int slot) {
    Team team;
    std::vector<int> seen = {0};
    for (int clicks = 0; clicks < 300; ++clicks) {
        click_item(team, slot_of(slot));
        if (team.item_values[k_of(slot)] == 0) return seen;
        seen.push_back(team.item_values[k_of(slot)]);
    }
    ADD_FAILURE() << "slot " << slot << " never wraps back to 0";
    return seen;
}

TEST(ItemSlotsTest, ClicksStepThroughTheValuesEachSlotAcceptsAndWrapToEmpty) {
    const std::vector<int> hands = join({{0},
                                         range(1, 17),
                                         range(20, 34),
                                         range(54, 57),
                                         range(59, 61),
                                         range(64, 88),
                                         range(91, 95),
                                         {110, 118, 120, 121}});
    ASSERT_EQ(hands.size(), 74u);
    // A slot, and the values its clicks go through.
    const testing::TestCase<int, std::vector<int>> cases[] = {
        {0, hands},
        {1, hands},
        {7, hands},
        {8, hands},
        {9, hands},
        {10, hands},
        {11, hands},
        {2, {0, 35, 36, 37, 38}},
        {3, {0, 39, 40}},
        {4, {0, 42, 43}},
        {5, {0, 45, 46, 47, 48}},
        {6, {0, 49, 50, 51, 52, 53}},
    };
    for (const auto& c : cases) EXPECT_EQ(click_cycle(c.in), c.out) << "slot " << c.in;
}

TEST(ItemSlotsTest, AClickChangesOnlyItsOwnSlot) {
    Team team;
    for (int k = 0; k < 96; ++k) team.item_values[k] = 1;
    click_item(team, slot_of(0));
    for (int k = 0; k < 96; ++k) EXPECT_EQ(team.item_values[k], k == k_of(0) ? 2 : 1) << k;
}

TEST(ItemSlotsTest, LoadedValuesTheSlotRejectsStayUntilTheFirstChangeNormalisesThem) {
    const struct {
        int slot;
        int loaded;
        int after_click;
    } cases[] = {
        {0, 17, 20},  // 18 and 19 have no item
        {0, 18, 20},  // a loaded value without an entry
        {0, 34, 54},  // helmets to vests are not for hands
        {0, 95, 110},  {0, 110, 118}, {0, 118, 120},
        {0, 120, 121}, {0, 121, 0},                // the last item wraps
        {0, 200, 0},                               // any loaded value above 121 steps to 0
        {0, 255, 0},   {9, 35, 54},                // a helmet loaded into a pocket
        {2, 0, 35},    {2, 38, 0},    {2, 54, 0},  // ammunition loaded on the head
        {5, 48, 0},                                // body armour never steps into the vests
        {5, 44, 45},   {6, 48, 49},   {6, 53, 0},
        {3, 41, 0},    {4, 41, 42},
    };
    for (const auto& c : cases) {
        Team team;
        team.item_values[k_of(c.slot)] = c.loaded;
        click_item(team, slot_of(c.slot));
        EXPECT_EQ(team.item_values[k_of(c.slot)], c.after_click)
            << "slot " << c.slot << " loaded " << c.loaded;
    }
}

TEST(ItemSlotsTest, DigitJumpsGoToTheFirstAcceptedValueFromTenTimesTheGroup) {
    // Columns: hands and pockets, head, eyes, ears, body, vest.
    const std::array<int, 6> group_slot = {0, 2, 3, 4, 5, 6};
    const struct {
        int group;
        std::array<int, 6> value;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0}},       {1, {10, 35, 39, 42, 45, 49}}, {2, {20, 35, 39, 42, 45, 49}},
        {3, {30, 35, 39, 42, 45, 49}}, {4, {54, 0, 40, 42, 45, 49}},  {5, {54, 0, 0, 0, 0, 50}},
        {6, {60, 0, 0, 0, 0, 0}},      {7, {70, 0, 0, 0, 0, 0}},      {8, {80, 0, 0, 0, 0, 0}},
        {9, {91, 0, 0, 0, 0, 0}},      {10, {110, 0, 0, 0, 0, 0}},
    };
    static_assert(std::size(cases) == kLastJumpGroup + 1);
    for (const auto& c : cases) {
        for (std::size_t g = 0; g < group_slot.size(); ++g) {
            // Whatever the slot held before plays no part.
            for (int before : {0, 121, 200}) {
                Team team;
                const int k = k_of(group_slot[g]);
                team.item_values[k] = before;
                jump_item(team, slot_of(group_slot[g]), c.group);
                EXPECT_EQ(team.item_values[k], c.value[g])
                    << "group " << c.group << " slot " << group_slot[g] << " from " << before;
            }
        }
    }
    // The pockets behave as the hands.
    Team team;
    jump_item(team, slot_of(11), 9);
    EXPECT_EQ(team.item_values[k_of(11)], 91);
}

// The five pocket marks of the soldier as a string, 'L' lost, 'k' kept.
std::string pocket_marks(const Team& team) {
    std::string marks;
    for (int p = 0; p < 5; ++p) marks += team.lost[pocket_k(p)] ? 'L' : 'k';
    return marks;
}

void set_pocket_marks(Team& team, const std::string& marks) {
    for (int p = 0; p < 5; ++p) team.lost[pocket_k(p)] = marks[p] == 'L';
}

TEST(ItemSlotsTest, ANewVestMarksThePocketsItCannotHold) {
    const struct {
        int vest;  // the value the vest slot reaches
        std::string before;
        std::string after;
    } cases[] = {
        {0, "kkkkk", "LLLLL"},
        {49, "kkkkk", "LLLLL"},  // a vest without pockets
        {50, "LLLLL", "kkLLL"},
        {50, "kkkkk", "kkLLL"},
        // Bigger vests leave pockets 1 and 2 as they were.
        {51, "LLLLL", "LLkLL"},
        {51, "kkkkk", "kkkLL"},
        {52, "LLLLL", "LLkkL"},
        {52, "kLkLk", "kLkkL"},
        {53, "LLLLL", "LLkkk"},
        {53, "kkLLL", "kkkkk"},
    };
    for (const auto& c : cases) {
        Team team;
        set_pocket_marks(team, c.before);
        refresh_item_slot(team, slot_of(6), c.vest);
        EXPECT_EQ(team.item_values[k_of(6)], c.vest);
        EXPECT_EQ(pocket_marks(team), c.after) << "vest " << c.vest << " from " << c.before;
    }
}

TEST(ItemSlotsTest, OnlyTheVestSlotOfTheSameSoldierTouchesPocketMarks) {
    Team team;
    for (int k = 0; k < 96; ++k) team.lost[k] = k % 3 == 0;
    const auto before = team.lost;
    // Every slot but the vest, stepped through a full round, leaves every mark alone.
    for (int slot = 0; slot < 12; ++slot) {
        if (slot == 6) continue;
        for (int clicks = 0; clicks < 80; ++clicks) click_item(team, slot_of(slot));
        jump_item(team, slot_of(slot), 5);
    }
    EXPECT_EQ(team.lost, before);
    // The vest marks its own soldier's five pockets and nothing else.
    refresh_item_slot(team, slot_of(6), 0);
    for (int k = 0; k < 96; ++k) {
        bool pocket = k >= k_of(7) && k <= k_of(11);
        EXPECT_EQ(team.lost[k], pocket ? true : before[k]) << k;
    }
}

TEST(ItemSlotsTest, TheVestRoundThroughClicksAndDigits) {
    Team team;
    team.item_values[k_of(6)] = 53;  // loaded "5Vst", every pocket kept
    const struct {
        bool click;  // otherwise the digit jump
        int group;
        int vest;
        std::string marks;
    } steps[] = {
        {true, 0, 0, "LLLLL"},   {true, 0, 49, "LLLLL"}, {true, 0, 50, "kkLLL"},
        {true, 0, 51, "kkkLL"},  {true, 0, 52, "kkkkL"}, {true, 0, 53, "kkkkk"},
        {false, 5, 50, "kkLLL"},  // digit 5
        {false, 4, 49, "LLLLL"},  // digit 4: 40 moves on to "ulVs"
        {false, 6, 0, "LLLLL"},   // digit 6: nothing from 60 up fits a vest
    };
    for (const auto& step : steps) {
        if (step.click)
            click_item(team, slot_of(6));
        else
            jump_item(team, slot_of(6), step.group);
        EXPECT_EQ(team.item_values[k_of(6)], step.vest);
        EXPECT_EQ(pocket_marks(team), step.marks) << "at vest " << step.vest;
    }
}

TEST(ItemSlotsTest, APocketMarkedLostStaysLostWhateverItHolds) {
    Team team;
    team.lost[k_of(9)] = true;
    click_item(team, slot_of(9));
    jump_item(team, slot_of(9), 2);
    EXPECT_EQ(team.item_values[k_of(9)], 20);
    EXPECT_TRUE(team.lost[k_of(9)]);
}

}  // namespace
}  // namespace ironmarch::editing
