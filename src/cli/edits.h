// An edits file for --apply: the shape --json prints, any part left out, applied to a loaded
// team through the editing operations and their rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/file_bytes.h"
#include "model/team.h"

namespace ironmarch::cli {

// Applies the JSON text edits to team, which loading gave from a file holding cash. Every
// refusal is one message naming the soldier, the field and the value ("soldier 2, head:
// \"kVst\": the slot cannot hold that item"), the values as JSON in ASCII; the messages of
// all refusals are returned, and with any of them the team is to be thrown away.
//
// A soldier is picked by "number" (1 to 8); its "name", "camouflaged", "items" (each by
// "slot", with a "value" or a "caption"; when both are given and only one differs from the
// item held, that one is the edit) and "points" by name. "cash_bonus" switches the reward.
// The facts no edit can change ("day", "header", "cash_bytes", "present", "lost") may stand
// as --json printed them, and are refused when they differ. Unknown fields are refused.
std::vector<std::string> apply_edits(std::string_view edits, model::Team& team,
                                     const model::StoredCash& cash);

}  // namespace ironmarch::cli
