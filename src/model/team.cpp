/*
 * Widens the characters of std::to_string one by one, a minus sign included.
 */
#include "model/team.h"

namespace ironmarch::model {

std::u32string number_text(int value) {
    std::u32string text = U" ";
    for (char digit : std::to_string(value)) text.push_back(static_cast<char32_t>(digit));
    return text;
}

}  // namespace ironmarch::model
