// The fixed texts of the file screen's help panel.
#pragma once

#include <string>

namespace ironmarch::screens {

// The three parts of the help text; every line ends with a carriage return.
std::u32string help_part1();
std::u32string help_part2();
std::u32string help_part3();

}  // namespace ironmarch::screens
