// The explain screen: a reference card with a sample panel, a legend and the item list.
#pragma once

#include <array>
#include <string>

#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/kit.h"
#include "forms/label.h"

namespace ironmarch::screens {

class ExplainScreen {
  public:
    explicit ExplainScreen(forms::Kit& kit);

    // Writes the three item lists and the legend, as start-up does once.
    void write_item_lists();
    // Shows the card on top, with the focus on "ok".
    void show();

    forms::Kit& kit;
    forms::Form& Form3;
    forms::Label& Bezeichnung6;                       // the dashed top line
    forms::Frame& Rahmen1;                            // the sample panel
    std::array<forms::CommandButton*, 13> Befehl1{};  // the sample item buttons, index 1 to 12
    forms::Label& Bezeichnung2;                       // "Name: ------"
    std::array<forms::Label*, 9> Bezeichnung1{};      // the sample point labels
    forms::Label& Bezeichnung4;                       // the sample camouflage field
    std::array<forms::CommandButton*, 2> Befehl3{};   // the sample "S" and "C"
    std::array<forms::Label*, 4> Bezeichnung3{};      // item lists 0 to 2, the legend
    std::array<forms::Label*, 10> Bezeichnung5{};     // the group markers
    forms::CommandButton& Befehl2;                    // "ok"
};

// The captions of the three item lists and of the legend, in index order.
std::array<std::u32string, 4> item_list_captions();

}  // namespace ironmarch::screens
