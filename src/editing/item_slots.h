// Item slot editing: stepping a slot through the items it accepts, the digit jumps, and
// the pockets a newly chosen vest cannot hold.
#pragma once

#include "model/team.h"

namespace ironmarch::editing {

// The highest item value; stepping past it wraps to the empty slot.
inline constexpr int kLastItemValue = 121;

// A click on an item button: the next value the slot accepts after the one it holds,
// wrapping to 0. A loaded value above the last item steps to 0.
void click_item(model::Team& team, model::SoldierSlot slot);

// A key-down on an item button: the key codes 48 to 58 (the digits and ':') jump to
// 10 * (code - 48), or on to the next value the slot accepts. Other codes change nothing;
// returns whether the slot changed.
bool item_key_down(model::Team& team, model::SoldierSlot slot, int key_code);

// A right click (or '-') on an item button: the value before the one the slot holds, among
// those it accepts, wrapping from the empty slot to the last; a loaded value above the last
// item steps to the last the slot accepts. A vest marks the pockets as its own: those it
// holds kept, the others lost, which is what they were before the click that reached it.
void step_back_item(model::Team& team, model::SoldierSlot slot);

// Puts the value, moved up to the first value the slot accepts (wrapping to 0),
// into the slot. A vest sets the lost marks of the soldier's five pockets.
void refresh_item_slot(model::Team& team, model::SoldierSlot slot, int value);

}  // namespace ironmarch::editing
