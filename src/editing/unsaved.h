// Whether the team holds edits that the saved game does not.
//
// The team is compared, not a flag that edits set: an edit and its reverse, or an undo back
// to the state last saved, leave no difference. Two teams count as the same when a save of
// each writes the same bytes, so the copy source, a lost mark on an empty slot or the blanks
// that saving adds to a name make none.
//
// A save writes each soldier's bytes and the cash apart, so the comparison goes part by part,
// and after an edit only the parts it changed need to be compared again.
#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "editing/history.h"
#include "model/format.h"
#include "model/patch.h"
#include "model/team.h"

namespace ironmarch::editing {

class SavedTeam {
  public:
    // The team as it was just loaded from the saved game or saved into it; no part differs.
    void remember(const model::Team& team);
    // Whether a save of team would write other bytes than one of the team remembered.
    bool differs(const model::Team& team) const;

    // The team after an edit that changed the given parts, and nothing else since the last
    // remember or update: only those parts are compared again.
    void update(const model::Team& team, const TeamParts& changed);
    // differs() of the team given last to remember or update, kept part by part.
    bool marked() const { return soldiers_differing_.any() || cash_differs_; }

  private:
    bool soldier_differs(const model::Team& team, int soldier) const;

    std::array<std::vector<model::PatchByte>, model::kSoldierCount> soldier_patches_;
    bool cash_bonus_ = false;
    std::bitset<model::kSoldierCount> soldiers_differing_;
    bool cash_differs_ = false;
    mutable std::vector<model::PatchByte> scratch_;  // a soldier's part, planned to compare
};

}  // namespace ironmarch::editing
