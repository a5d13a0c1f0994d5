// The history of edits: steps found by comparing the team, undo and redo, a name box's
// visit as one step, and the state that saving leaves taken in without a step.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "editing/copying.h"
#include "editing/history.h"
#include "editing/item_slots.h"
#include "editing/points.h"
#include "editing/switches.h"
#include "editing/unsaved.h"
#include "support/test_case.h"

namespace ironmarch::editing {
namespace {

using model::Team;

// Compares the fields one by one, including presence, day number and header, which none of the
// edits in these tests sets directly. An undo or redo that disturbed one of them would still fail
// the comparison.
bool same(const Team& a, const Team& b) {
    return a.item_values == b.item_values && a.point_values == b.point_values &&
           a.names == b.names && a.lost == b.lost && a.camouflaged == b.camouflaged &&
           a.cash_bonus == b.cash_bonus && a.copy_source == b.copy_source &&
           a.copy_mode == b.copy_mode && a.present == b.present && a.day_number == b.day_number &&
           a.header == b.header;
}

// Builds an equal team on every call, so a test can compare against a fresh loaded() instead of
// keeping a copy. Soldier 3 is absent, and the 150 for soldier 1 lies above the 0 to 100 that
// clicks keep to, so history must also carry values that no click produces.
Team loaded() {
    Team team;
    team.present = {true, true, true, false, true, true, true, true};
    for (int i = 0; i < 8; ++i) team.names[i] = U"name" + std::u32string(1, U'a' + i);
    team.item_values[model::item_index(2, 6)] = 53;
    team.point_values[model::point_index(1, 8)] = 150;
    team.day_number = 4;
    team.header = U"Somewhere";
    return team;
}

// One random edit of any kind the editor screen makes.
void random_edit(Team& team, std::mt19937& rng) {
    // Plain remainders of mt19937 output give the same edits with every standard library, which a
    // standard distribution would not promise. Adding or reordering a draw changes the whole
    // sequence after it.
    const int i = static_cast<int>(rng() % 8);
    const model::SoldierSlot slot{i, static_cast<int>(rng() % 12)};
    const model::SoldierAttribute point{i, static_cast<int>(rng() % 9)};
    switch (rng() % 11) {
        case 0:
            click_item(team, slot);
            break;
        case 1:
            step_back_item(team, slot);
            break;
        case 2:
            // Groups run from 0 to 10, the last being the jump that takes a hand to 110.
            jump_item(team, slot, static_cast<int>(rng() % 11));
            break;
        case 3:
            click_point(team, point);
            break;
        case 4:
            step_back_point(team, point);
            break;
        case 5:
            double_click_point(team, point);
            break;
        case 6:
            max_points(team, i);
            break;
        case 7:
            toggle_camouflage(team, i);
            break;
        case 8:
            toggle_cash_bonus(team);
            break;
        case 9:
            click_source(team, i);
            break;
        default:
            copy_onto(team, i);
            break;
    }
}

TEST(HistoryTest, UndoToTheStartGivesTheLoadedTeamAndRedoTheFinalOne) {
    std::mt19937 rng(16);
    Team team = loaded();
    History history;
    // The reset supplies the state that the first record compares with, so it has to come before
    // any edit.
    history.reset(team);
    std::vector<Team> states = {team};
    for (int n = 0; n < 500; ++n) {
        random_edit(team, rng);
        // An edit that changed nothing is no step.
        if (history.record(team)) states.push_back(team);
        // states holds the loaded team plus one entry per recorded step, hence the one less.
        ASSERT_EQ(history.steps(), states.size() - 1);
    }
    // Some random edits change nothing. This bound makes sure that enough of the 500 became steps
    // for the walk below to mean something.
    ASSERT_GT(states.size(), 300u);
    // Undoing step n must land on states[n - 1], so the walk ends at states[0], the loaded team.
    for (std::size_t n = states.size() - 1; n > 0; --n) {
        ASSERT_TRUE(history.undo(team));
        ASSERT_TRUE(same(team, states[n - 1])) << "undo to state " << n - 1;
    }
    EXPECT_FALSE(history.can_undo());
    // An undo with nothing left must report false and also leave the team as it is, which the next
    // line checks.
    EXPECT_FALSE(history.undo(team));
    EXPECT_TRUE(same(team, states[0]));
    for (std::size_t n = 1; n < states.size(); ++n) {
        ASSERT_TRUE(history.redo(team));
        ASSERT_TRUE(same(team, states[n])) << "redo to state " << n;
    }
    EXPECT_FALSE(history.redo(team));
}

TEST(HistoryTest, AnEditAfterAnUndoDropsTheStepsUndone) {
    Team team = loaded();
    History history;
    history.reset(team);
    click_point(team, {0, 1});
    history.record(team);
    click_point(team, {0, 2});
    history.record(team);
    // Takes back the second click, so point 2 returns to 0 while point 1 stays at 1.
    ASSERT_TRUE(history.undo(team));
    toggle_cash_bonus(team);
    history.record(team);
    EXPECT_FALSE(history.can_redo());
    // Two steps remain, the cash bonus and the first point, so two undos reach the loaded team.
    ASSERT_TRUE(history.undo(team));
    ASSERT_TRUE(history.undo(team));
    EXPECT_TRUE(same(team, loaded()));
    ASSERT_TRUE(history.redo(team));
    EXPECT_EQ(team.point_values[1], 1);
    ASSERT_TRUE(history.redo(team));
    EXPECT_TRUE(team.cash_bonus);
    EXPECT_EQ(team.point_values[2], 0);  // the step undone before the cash is gone
}

TEST(HistoryTest, AVisitOfANameBoxIsOneStepAndAResetForgetsEverything) {
    Team team = loaded();
    History history;
    history.reset(team);
    toggle_camouflage(team, 4);
    history.record(team);
    // Recording after every character mimics typing: the three calls grow a single step from
    // "namec" to "namecZed".
    for (char32_t c : std::u32string(U"Zed")) {
        team.names[2].push_back(c);
        history.record_typing(team);
    }
    // Closes the step. Without it the "!" would join "Zed" and the count below would be 2, not 3.
    history.end_typing();
    team.names[2] += U"!";  // the next visit
    history.record_typing(team);
    EXPECT_EQ(history.steps(), 3u);
    ASSERT_TRUE(history.undo(team));
    EXPECT_EQ(team.names[2], U"namecZed");
    ASSERT_TRUE(history.undo(team));
    EXPECT_EQ(team.names[2], U"namec");
    EXPECT_TRUE(team.camouflaged[4]);
    // Typed and taken back in one visit: no step.
    history.redo(team);
    // The second redo restores the "!", so all three steps are applied again before the next
    // visit.
    history.redo(team);
    team.names[6] += U"x";
    history.record_typing(team);
    team.names[6].pop_back();
    history.record_typing(team);
    EXPECT_EQ(history.steps(), 3u);
    // Loading again starts afresh.
    history.reset(loaded());
    EXPECT_FALSE(history.can_undo());
    EXPECT_FALSE(history.can_redo());
}

TEST(HistoryTest, WhatSavingChangesIsTakenInWithoutAStep) {
    Team team = loaded();
    History history;
    history.reset(team);
    click_item(team, {1, 0});
    history.record(team);
    team.names[0] = U"namea ";  // saving fills the names up with blanks
    // Makes the padded name part of the state compared with. Otherwise the next record would find
    // the blanks along with the point, and undoing that step would strip them.
    history.absorb(team);
    EXPECT_EQ(history.steps(), 1u);
    click_point(team, {1, 3});
    history.record(team);
    ASSERT_TRUE(history.undo(team));
    EXPECT_EQ(team.names[0], U"namea ");  // the undo takes back the point only
    // Index 12 is slot 0 of soldier 1, twelve slots to a soldier. The click took it from 0 to 1.
    EXPECT_EQ(team.item_values[12], 1);
    ASSERT_TRUE(history.undo(team));
    EXPECT_EQ(team.item_values[12], 0);
}

TEST(SavedTeamTest, TheTeamDiffersOnlyWhereASaveWouldWriteOtherBytes) {
    const Team start = loaded();
    SavedTeam saved;
    saved.remember(start);
    // An edit, and whether the team then differs from the saved one.
    const testing::TestCase<void (*)(Team&), bool> cases[] = {
        {"nothing", [](Team&) {}, false},
        {"a click and its step back",
         [](Team& t) {
             // Slot 3 goes from 0 to 39 and back to 0, so the comparison is by content, not by
             // whether an edit took place.
             click_item(t, {0, 3});
             step_back_item(t, {0, 3});
         },
         false},
        {"a point",
         [](Team& t) {
             click_point(t, {4, 2});
         },
         true},
        {"the cash bonus", [](Team& t) { toggle_cash_bonus(t); }, true},
        {"the cash bonus twice",
         [](Team& t) {
             toggle_cash_bonus(t);
             toggle_cash_bonus(t);
         },
         false},
        {"the copy source, which no save writes", [](Team& t) { click_source(t, 5); }, false},
        {"a name", [](Team& t) { t.names[1] = U"Other"; }, true},
        {"blanks after a name, as saving leaves it", [](Team& t) { t.names[1] += U"  "; }, false},
        {"an absent soldier's points",
         [](Team& t) {
             // Soldier 3 is the one loaded() leaves absent, so the point changes in the team but
             // does not count as a difference.
             click_point(t, {3, 4});
         },
         false},
        {"a lost mark on an empty pocket", [](Team& t) { t.lost[model::item_index(0, 9)] = true; },
         false},
        {"a lost mark on a pocket's item",
         [](Team& t) {
             // The pocket starts empty, so an item marked lost has to compare equal to no item at
             // all.
             t.item_values[model::item_index(0, 9)] = 5;
             t.lost[model::item_index(0, 9)] = true;
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case edits its own copy, so no edit carries over into the next.
        Team team = start;
        c.in(team);
        EXPECT_EQ(saved.differs(team), c.out) << c.label;
    }
}

}  // namespace
}  // namespace ironmarch::editing
