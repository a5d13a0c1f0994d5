// A loaded team as a plain-text table (--print) or as one JSON object (--json), with every
// fact as loading gives it: names, items with their lost marks, points, camouflage, the cash
// bonus.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/file_bytes.h"
#include "model/team.h"
#include "report/escape.h"

namespace ironmarch::report {

// A soldier's name without the blanks that saving fills it up with.
std::u32string trimmed_name(const std::u32string& name);

// The cash bytes as two hex digits each ("00 00 0B"), or "none".
std::string cash_bytes_text(const model::StoredCash& cash);

// The day line, the cash bonus, the stored cash bytes, then one column per soldier: present, name,
// camouflage, the twelve items (caption, value, "*" for a lost mark) and the nine points, aligned;
// a closing line explains the mark. Text from the saved game is escaped for the charset.
std::string team_text(const model::Team& team, const model::StoredCash& cash, Charset charset);

// The same facts as one JSON object, all text in ASCII with \u escapes:
//   {"day": 12, "header": "<the 24 header characters>", "cash_bonus": false,
//    "cash_bytes": [0, 0, 11],
//    "soldiers": [{"number": 1, "present": true, "name": "Aldra", "camouflaged": true,
//                  "items": [{"slot": "left_hand", "caption": ".357", "value": 4,
//                             "lost": false}, ... twelve in slot order],
//                  "points": {"expert_class": 5, "marksmanship": 82, ... nine}}, ... eight]}
std::string team_json(const model::Team& team, const model::StoredCash& cash);

// The slots' and attributes' names: in words for the table ("left hand") and as JSON keys
// ("left_hand"), in slot and attribute order.
struct FieldName {
    std::string_view words;
    std::string_view key;
};
const FieldName& slot_name(int s);
const FieldName& attribute_name(int a);

}  // namespace ironmarch::report
