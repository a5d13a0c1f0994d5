#include "editing/points.h"

#include <algorithm>

namespace ironmarch::editing {
namespace {

bool is_expert_class(int k) {
    return k % static_cast<int>(model::kAttributesPerSoldier) == model::kExpertClass;
}

}  // namespace

void click_point(model::Team& team, int k) {
    int v = team.PointValue[k] + 1;
    if (is_expert_class(k)) {
        if (v > kMaxExpertClass) v = 1;
    } else if (v > kMaxPoints) {
        v = 0;
    }
    team.PointValue[k] = v;
}

void double_click_point(model::Team& team, int k) {
    int& v = team.PointValue[k];
    v = is_expert_class(k) ? kMaxExpertClass : std::min(v + 9, kMaxPoints);
}

void max_points(model::Team& team, int i) {
    for (int a = 0; a < static_cast<int>(model::kAttributesPerSoldier); ++a) {
        team.PointValue[model::point_index(i, a)] =
            a == model::kExpertClass ? kMaxExpertClass : kMaxPoints;
    }
}

}  // namespace ironmarch::editing
