// The two switches: a soldier's camouflaged vest and the squad's cash reward.
#pragma once

#include "model/team.h"

namespace ironmarch::editing {

// A click on the camouflage field of soldier i.
void toggle_camouflage(model::Team& team, int i);

// A click on the cash label.
void toggle_cash_bonus(model::Team& team);

}  // namespace ironmarch::editing
