// Setting a field to a given value at once, as a script asks for it, by the same rules as
// the clicks: an item only where its slot can hold it (a vest marks the pockets as a click
// on the vest does), points within their range, a name of at most six characters of the
// code page, nothing on an absent soldier. A value equal to the one held is no edit and
// always allowed; a refused edit changes nothing.
#pragma once

#include <string>

#include "model/team.h"

namespace ironmarch::editing {

enum class Refusal {
    None,
    AbsentSoldier,   // the soldier's panel is disabled
    SlotCannotHold,  // the slot does not accept the item, or the value has no item
    OutOfRange,      // a point outside 1 to 9 (expert class) or 0 to 100
    NameTooLong,     // more than six characters
    NotInCodePage,   // a character code page 850 lacks, or the character of byte 0
};

// What a refusal says after the value, as in "... 'helm' in the left hand: <this>".
const char* refusal_text(Refusal refusal);

Refusal set_item(model::Team& team, model::SoldierSlot slot, int value);
Refusal set_point(model::Team& team, model::SoldierAttribute point, int value);
// The name box's text becomes name; saving fills it up and sets its letter case.
Refusal set_name(model::Team& team, int i, const std::u32string& name);
Refusal set_camouflage(model::Team& team, int i, bool on);
// The cash reward is one switch for the whole squad; it is never refused.
void set_cash_bonus(model::Team& team, bool on);

}  // namespace ironmarch::editing
