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

// Sets a control's colours, and its place in the tab order where one is given.
template <class C>
C& coloured(C& control, forms::Colour back, forms::Colour fore, int tab_index = -1) {
    control.set_back_colour(back);
    control.set_fore_colour(fore);
    if (tab_index >= 0) control.set_tab_index(tab_index);
    return control;
}

}  // namespace ironmarch::screens
