#include "editing/points.h"

#include <algorithm>

namespace ironmarch::editing {
void click_point(model::Team& team, model::SoldierAttribute point) {
    int& v = team.PointValue[point.index()];
    ++v;
    if (point.attribute == model::kExpertClass) {
        if (v > kMaxExpertClass) v = 1;
    } else if (v > kMaxPoints) {
        v = 0;
    }
}

void double_click_point(model::Team& team, model::SoldierAttribute point) {
    int& v = team.PointValue[point.index()];
    v = point.attribute == model::kExpertClass ? kMaxExpertClass : std::min(v + 9, kMaxPoints);
}

void step_back_point(model::Team& team, model::SoldierAttribute point) {
    int& v = team.PointValue[point.index()];
    const bool expert = point.attribute == model::kExpertClass;
    const int low = expert ? 1 : 0;
    const int high = expert ? kMaxExpertClass : kMaxPoints;
    v = v - 1 < low || v > high ? high : v - 1;
}

void max_points(model::Team& team, int i) {
    for (int a = 0; a < static_cast<int>(model::kAttributesPerSoldier); ++a) {
        team.PointValue[model::point_index(i, a)] =
            a == model::kExpertClass ? kMaxExpertClass : kMaxPoints;
    }
}

}  // namespace ironmarch::editing
