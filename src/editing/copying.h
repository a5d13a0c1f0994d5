// Copying between soldiers: one soldier is the copy source, and the copy mode says
// whether a copy takes his items, his points or both.
#pragma once

#include "model/team.h"

namespace ironmarch::editing {

// A click on "S" of soldier i: on the source it cycles the mode (items and points, items
// only, points only, and round again); on any other soldier it makes him the source
// with items and points.
void click_source(model::Team& team, int i);

// A click on "C" of soldier d: the source's items (with the camouflage flag), points or
// both onto soldier d. The name, the present flag and d's lost marks stay as they are;
// nothing happens when d is the source, nor while the source is an absent soldier, whose
// record holds no one's items or points. Returns whether anything was copied.
bool copy_onto(model::Team& team, int d);

}  // namespace ironmarch::editing
