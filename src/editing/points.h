// Attribute points: a click adds one, a double click ten, "Name:" sets all nine to the
// maximum. The expert class runs from 1 to 9, the other attributes from 0 to 100.
#pragma once

#include "model/team.h"

namespace ironmarch::editing {

inline constexpr int kMaxExpertClass = 9;
inline constexpr int kMaxPoints = 100;

// The values an attribute runs through: 1 to 9 for the expert class, 0 to 100 for the others.
struct PointRange {
    int low;
    int high;
};
constexpr PointRange point_range(int attribute) {
    return attribute == model::kExpertClass ? PointRange{1, kMaxExpertClass}
                                            : PointRange{0, kMaxPoints};
}

// A click on a point label: one more, wrapping to 1 for the expert class and to 0 for
// the others.
void click_point(model::Team& team, model::SoldierAttribute point);

// The double click on a point label, which comes after the click of its first press:
// the expert class goes to 9, the others 9 further, capped at 100.
void double_click_point(model::Team& team, model::SoldierAttribute point);

// A right click (or '-') on a point label: one less, the reverse of a click: 1 steps to 9
// on the expert class and 0 to 100 on the others. A loaded value above the range steps to
// the top of the range.
void step_back_point(model::Team& team, model::SoldierAttribute point);

// A click on "Name:" of soldier i: every attribute of the soldier to its maximum.
void max_points(model::Team& team, int i);

}  // namespace ironmarch::editing
