// Item slot editing: stepping a slot through the items it accepts, the digit jumps, and
// the pockets a newly chosen vest cannot hold.
#pragma once

#include "model/team.h"

namespace ironmarch::editing {

// A click on an item button: the next value the slot accepts after the one it holds,
// wrapping to 0. A loaded value above the last item steps to 0.
void click_item(model::Team& team, model::SoldierSlot slot);

// The groups of the digit jumps: the digits 0 to 9 and ':' after them.
inline constexpr int kLastJumpGroup = 10;

// A digit typed on an item button: group 0 to kLastJumpGroup jumps to 10 * group, or on
// to the next value the slot accepts.
void jump_item(model::Team& team, model::SoldierSlot slot, int group);

// A right click (or '-') on an item button: the value before the one the slot holds, among
// those it accepts, wrapping from the empty slot to the last; a loaded value above the last
// item steps to the last the slot accepts. A vest marks the pockets as its own: those it
// holds kept, the others lost, which is what they were before the click that reached it.
void step_back_item(model::Team& team, model::SoldierSlot slot);

// Puts the value, moved up to the first value the slot accepts (wrapping to 0),
// into the slot. A vest sets the lost marks of the soldier's five pockets.
void refresh_item_slot(model::Team& team, model::SoldierSlot slot, int value);

}  // namespace ironmarch::editing
