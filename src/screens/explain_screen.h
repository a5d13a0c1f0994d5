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
    forms::Form& form;
    forms::Label& top_line;  // dashes
    forms::Frame& sample_panel;
    std::array<forms::CommandButton*, 13> sample_item_buttons{};  // design indices 1 to 12
    forms::Label& sample_name_label;                              // "Name: ------"
    std::array<forms::Label*, 9> sample_point_labels{};           // by attribute
    forms::Label& sample_camouflage;
    forms::CommandButton& sample_source;  // "S"
    forms::CommandButton& sample_copy;    // "C"
    std::array<forms::Label*, 3> item_lists{};
    forms::Label* legend = nullptr;
    std::array<forms::Label*, 10> group_markers{};  // by design index
    forms::CommandButton& ok_button;
};

// The captions of the three item lists and of the legend, in index order.
std::array<std::u32string, 4> item_list_captions();

}  // namespace ironmarch::screens
