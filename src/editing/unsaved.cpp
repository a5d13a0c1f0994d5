/*
 * Keeps the patch plan_save makes for the remembered team and compares later plans with it.
 */
#include "editing/unsaved.h"

#include "model/save_plan.h"

namespace ironmarch::editing {

void SavedTeam::remember(const model::Team& team) {
    patch_ = model::plan_save(team).patch;
}

bool SavedTeam::differs(const model::Team& team) const {
    return model::plan_save(team).patch != patch_;
}

}  // namespace ironmarch::editing
