#include "editing/unsaved.h"

#include "model/save_plan.h"

namespace ironmarch::editing {
namespace {

constexpr int kSoldiers = static_cast<int>(model::kSoldierCount);

}  // namespace

void SavedTeam::remember(const model::Team& team) {
    for (int i = 0; i < kSoldiers; ++i) {
        soldier_patches_[i].clear();
        model::plan_soldier(team, i, soldier_patches_[i]);
    }
    // The cash bytes are the same whenever the bonus is on: the flag tells them.
    cash_bonus_ = team.cash_bonus;
    soldiers_differing_.reset();
    cash_differs_ = false;
}

bool SavedTeam::soldier_differs(const model::Team& team, int soldier) const {
    scratch_.clear();
    model::plan_soldier(team, soldier, scratch_);
    return scratch_ != soldier_patches_[soldier];
}

bool SavedTeam::differs(const model::Team& team) const {
    if (team.cash_bonus != cash_bonus_) return true;
    for (int i = 0; i < kSoldiers; ++i)
        if (soldier_differs(team, i)) return true;
    return false;
}

void SavedTeam::update(const model::Team& team, const TeamParts& changed) {
    for (int i = 0; i < kSoldiers; ++i)
        if (changed.soldiers.test(static_cast<std::size_t>(i)))
            soldiers_differing_.set(static_cast<std::size_t>(i), soldier_differs(team, i));
    if (changed.cash) cash_differs_ = team.cash_bonus != cash_bonus_;
}

}  // namespace ironmarch::editing
