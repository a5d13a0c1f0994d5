/*
 * Works directly on the team's own copy source and mode: click_source sets them and copy_onto
 * reads them.
 */
#include "editing/copying.h"

#include <algorithm>

namespace ironmarch::editing {

using model::CopyMode;

void click_source(model::Team& team, int i) {
    if (i == team.copy_source && team.copy_mode == CopyMode::ItemsAndPoints) {
        team.copy_mode = CopyMode::ItemsOnly;
    } else if (i == team.copy_source && team.copy_mode == CopyMode::ItemsOnly) {
        team.copy_mode = CopyMode::PointsOnly;
    } else {
        // Reached for another soldier and also for the source in PointsOnly, which closes the
        // cycle.
        team.copy_source = i;
        team.copy_mode = CopyMode::ItemsAndPoints;
    }
}

// Neither d nor the source is checked against the number of soldiers, so both must be valid
// indexes.
bool copy_onto(model::Team& team, int d) {
    const int src = team.copy_source;
    if (src == d || !team.present[src]) return false;
    if (team.copy_mode != CopyMode::PointsOnly) {
        // The camouflage flag travels with the items, so PointsOnly leaves it alone.
        team.camouflaged[d] = team.camouflaged[src];
        auto from = team.item_values.begin() + model::item_index(src, 0);
        std::copy(from, from + model::kSlotsPerSoldier,
                  team.item_values.begin() + model::item_index(d, 0));
    }
    if (team.copy_mode != CopyMode::ItemsOnly) {
        auto from = team.point_values.begin() + model::point_index(src, 0);
        std::copy(from, from + model::kAttributesPerSoldier,
                  team.point_values.begin() + model::point_index(d, 0));
    }
    return true;
}

}  // namespace ironmarch::editing
