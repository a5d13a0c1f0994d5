// A loaded team as a plain-text table (--print) or as one JSON object (--json), with every
// fact as loading gives it: names, items with their lost marks, points, camouflage, the cash
// bonus.
#pragma once

#include <string>

#include "model/team.h"
#include "report/escape.h"

namespace ironmarch::report {

// The day line, the cash bonus, then one column per soldier: present, name, camouflage, the
// twelve items (caption, value, "*" for a lost mark) and the nine points, aligned; a closing
// line explains the mark. Text from the saved game is escaped for the charset.
std::string team_text(const model::Team& team, Charset charset);

// The same facts as one JSON object, all text in ASCII with \u escapes:
//   {"day": 12, "header": "<the 24 header characters>", "cash_bonus": false,
//    "soldiers": [{"number": 1, "present": true, "name": "Aldra", "camouflaged": true,
//                  "items": [{"slot": "left_hand", "caption": ".357", "value": 4,
//                             "lost": false}, ... twelve in slot order],
//                  "points": {"expert_class": 5, "marksmanship": 82, ... nine}}, ... eight]}
std::string team_json(const model::Team& team);

}  // namespace ironmarch::report
