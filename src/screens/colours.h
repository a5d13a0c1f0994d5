// The PC colours the screens use, by name.
#pragma once

#include "forms/cell.h"

namespace ironmarch::screens {

inline constexpr forms::Colour kBlack = 0;
inline constexpr forms::Colour kGreen = 2;
inline constexpr forms::Colour kRed = 4;
inline constexpr forms::Colour kMagenta = 5;
inline constexpr forms::Colour kBrown = 6;
inline constexpr forms::Colour kLightGreen = 10;
inline constexpr forms::Colour kLightRed = 12;
inline constexpr forms::Colour kYellow = 14;

}  // namespace ironmarch::screens
