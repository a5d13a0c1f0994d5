// Attribute points: clicks, double clicks (the click of the first press, then the double
// click) and "Name:", against the ranges 1 to 9 and 0 to 100.
#include <gtest/gtest.h>

#include "editing/points.h"

namespace ironmarch::editing {
namespace {

using model::Team;

constexpr int kSoldier = 5;

int k_of(int attribute) {
    return 9 * kSoldier + attribute;
}
model::SoldierAttribute point_of(int attribute) {
    return {kSoldier, attribute};
}

TEST(PointsTest, AClickAddsOneAndWrapsAtTheTopOfTheRange) {
    const struct {
        int attribute;
        int loaded;
        int after;
    } cases[] = {
        {0, 8, 9},    {0, 9, 1},   {0, 0, 1},   {0, 12, 1},  {0, 255, 1}, {1, 0, 1},
        {1, 99, 100}, {1, 100, 0}, {8, 150, 0}, {8, 73, 74}, {4, 255, 0}, {7, 100, 0},
    };
    for (const auto& c : cases) {
        Team team;
        team.point_values[k_of(c.attribute)] = c.loaded;
        click_point(team, point_of(c.attribute));
        EXPECT_EQ(team.point_values[k_of(c.attribute)], c.after)
            << "attribute " << c.attribute << " from " << c.loaded;
    }
}

TEST(PointsTest, ADoubleClickGivesTenMoreCappedAtTheTop) {
    // The net effect of the click and the double click that follows it.
    const struct {
        int attribute;
        int loaded;
        int after;
    } cases[] = {
        {1, 0, 10},
        {1, 85, 95},
        {1, 90, 100},
        {1, 91, 100},
        {1, 95, 100},
        {1, 99, 100},
        {1, 100, 9},  // the click wraps to 0 first
        {8, 150, 9},
        {8, 255, 9},
        {2, 42, 52},
        // The expert class always ends at 9.
        {0, 0, 9},
        {0, 1, 9},
        {0, 8, 9},
        {0, 9, 9},
        {0, 200, 9},
    };
    for (const auto& c : cases) {
        Team team;
        team.point_values[k_of(c.attribute)] = c.loaded;
        click_point(team, point_of(c.attribute));
        double_click_point(team, point_of(c.attribute));
        EXPECT_EQ(team.point_values[k_of(c.attribute)], c.after)
            << "attribute " << c.attribute << " from " << c.loaded;
    }
}

TEST(PointsTest, EditsChangeOnlyTheirOwnAttribute) {
    Team team;
    for (int k = 0; k < 72; ++k) team.point_values[k] = 50;
    click_point(team, point_of(3));
    double_click_point(team, point_of(4));
    for (int k = 0; k < 72; ++k) {
        int want = k == k_of(3) ? 51 : k == k_of(4) ? 59 : 50;
        EXPECT_EQ(team.point_values[k], want) << k;
    }
}

TEST(PointsTest, NameSetsEveryAttributeOfOneSoldierToItsMaximum) {
    Team team;
    for (int k = 0; k < 72; ++k) team.point_values[k] = 150;
    max_points(team, 3);
    for (int k = 0; k < 72; ++k) {
        int want = k == 27 ? 9 : k > 27 && k <= 35 ? 100 : 150;
        EXPECT_EQ(team.point_values[k], want) << k;
    }
}

}  // namespace
}  // namespace ironmarch::editing
