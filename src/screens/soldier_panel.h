// A soldier's panel as one table: every control of soldier 0's panel on the editor screen,
// with its place, kind, colours and tab position. The other seven panels are the same table
// moved down kPanelRows rows each; the explain screen's sample panel takes its places and
// colours from it too.
#pragma once

#include <array>

#include "model/format.h"
#include "screens/layout.h"

namespace ironmarch::screens {

// What a control of the panel stands for.
enum class PanelPart { Frame, Item, Camouflage, NameLabel, NameBox, Point, Source, Copy };

struct PanelControl {
    PanelPart part;
    // Soldier 0's control. Its index is the slot of an item button, the attribute of a point
    // label, else 0. The frame and the "S" and "C" beside it stand on the form, the others
    // count from inside the frame.
    ControlRow row;
};

inline constexpr int kPanelSoldiers = static_cast<int>(model::kSoldierCount);
inline constexpr int kPanelRows = 6;  // from one panel to the next
inline constexpr std::size_t kPanelControlCount = 27;

// The frame, its controls in the order they are made, then "S" and "C".
extern const std::array<PanelControl, kPanelControlCount> kPanelControls;

// Whether a control stands inside the frame.
constexpr bool inside_frame(PanelPart part) {
    return part != PanelPart::Frame && part != PanelPart::Source && part != PanelPart::Copy;
}

// A control's row in soldier i's panel: moved down to the panel, with that soldier's design
// index (an item button's SoldierSlot index, a point label's SoldierAttribute index, else
// the soldier) and place in the tab order.
ControlRow soldier_row(const PanelControl& control, int soldier);

// The table's control of a part: the slot of an item button, the attribute of a point
// label, 0 for the rest.
const PanelControl& panel_control(PanelPart part, int number = 0);

}  // namespace ironmarch::screens
