/*
 * Builds the caption texts for numbers and for the day line, which reuses number_text.
 */
#include "model/team.h"

namespace ironmarch::model {

std::u32string number_text(int value) {
    std::u32string text = U" ";
    for (char digit : std::to_string(value)) text.push_back(static_cast<char32_t>(digit));
    return text;
}

std::u32string day_line(const Team& team) {
    std::u32string line = U"Day:" + number_text(team.day_number) + U"  ";
    // Day 5 gives 4 + 2 + 2 characters; this blank makes 9.
    if (team.day_number < 10) line += U" ";
    return line + team.header;
}

}  // namespace ironmarch::model
