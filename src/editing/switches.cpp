/*
 * Each toggle inverts the stored flag in place, so a second call restores it.
 */
#include "editing/switches.h"

namespace ironmarch::editing {

void toggle_camouflage(model::Team& team, int i) {
    team.camouflaged[i] = !team.camouflaged[i];
}

void toggle_cash_bonus(model::Team& team) {
    team.cash_bonus = !team.cash_bonus;
}

}  // namespace ironmarch::editing
