/*
 * Changes attribute values in place in team.point_values, taking the wrap limits from point_range.
 */
#include "editing/points.h"

#include <algorithm>

namespace ironmarch::editing {
void click_point(model::Team& team, model::SoldierAttribute point) {
    int& v = team.point_values[point.index()];
    const PointRange range = point_range(point.attribute);
    if (++v > range.high) v = range.low;
}

void double_click_point(model::Team& team, model::SoldierAttribute point) {
    int& v = team.point_values[point.index()];
    // The first press's click comes before this: 50 goes to 51, then 60, while 100 wraps to 0 and
    // ends on 9.
    v = point.attribute == model::kExpertClass ? kMaxExpertClass : std::min(v + 9, kMaxPoints);
}

void step_back_point(model::Team& team, model::SoldierAttribute point) {
    int& v = team.point_values[point.index()];
    const PointRange range = point_range(point.attribute);
    // Without the second test a loaded 130 would step to 129 and stay out of range.
    v = v - 1 < range.low || v > range.high ? range.high : v - 1;
}

void max_points(model::Team& team, int i) {
    for (int a = 0; a < static_cast<int>(model::kAttributesPerSoldier); ++a) {
        team.point_values[model::point_index(i, a)] = point_range(a).high;
    }
}

}  // namespace ironmarch::editing
