// Whether the team holds edits that the saved game does not.
//
// The team is compared, not a flag that edits set: an edit and its reverse, or an undo back
// to the state last saved, leave no difference. Two teams count as the same when a save of
// each writes the same bytes, so the copy source, a lost mark on an empty slot or the blanks
// that saving adds to a name make none.
#pragma once

#include <vector>

#include "model/patch.h"
#include "model/team.h"

namespace ironmarch::editing {

class SavedTeam {
  public:
    // The team as it was just loaded from the saved game or saved into it.
    void remember(const model::Team& team);
    // Whether a save of team would write other bytes than one of the team remembered.
    bool differs(const model::Team& team) const;

  private:
    std::vector<model::PatchByte> patch_;
};

}  // namespace ironmarch::editing
