// The explain screen: a reference card with a sample panel, a legend and the item list.
#pragma once

#include <array>
#include <string>

#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/kit.h"
#include "forms/label.h"
#include "model/format.h"

namespace ironmarch::screens {

// Items come in ten groups by value (0-9, 10-19, ... 80-89, and 90 up); in the item lists a
// marker with the group's digit opens each.
inline constexpr int kItemGroups = 10;
// The item lists side by side; the legend lies over the end of the last.
inline constexpr std::size_t kItemListCount = 3;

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
    // By design index, 1 to 12.
    std::array<forms::CommandButton*, model::kSlotsPerSoldier + 1> sample_item_buttons{};
    forms::Label& sample_name_label;  // "Name: ------"
    std::array<forms::Label*, model::kAttributesPerSoldier> sample_point_labels{};  // by attribute
    forms::Label& sample_camouflage;
    forms::CommandButton& sample_source;  // "S"
    forms::CommandButton& sample_copy;    // "C"
    std::array<forms::Label*, kItemListCount> item_lists{};
    forms::Label* legend = nullptr;
    std::array<forms::Label*, kItemGroups> group_markers{};  // by design index
    forms::CommandButton& ok_button;

  private:
    void place_group_markers();
};

// The captions of the item lists and, after them, of the legend, in index order.
std::array<std::u32string, kItemListCount + 1> item_list_captions();

}  // namespace ironmarch::screens
