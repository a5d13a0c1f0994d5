#include "screens/soldier_panel.h"

#include <stdexcept>

#include "screens/colours.h"

namespace ironmarch::screens {
namespace {

using P = PanelPart;

// The focus runs through each panel's item buttons and then its name box, panel by panel.
// After the last panel come the "C" of soldier 0, the eight "S" buttons, and the "C"
// buttons of soldiers 1 to 7.
constexpr int kPanelTabs = static_cast<int>(model::kSlotsPerSoldier) + 1;
constexpr int kAfterPanels = kPanelSoldiers * kPanelTabs;

}  // namespace

// Item buttons stand at the column of their slot, the camouflage field "C" in the gap
// between the ears (slot 4) and the body (slot 5). Point labels run right to left: the
// expert class at the right end, health at the left.
// clang-format off
const std::array<PanelControl, kPanelControlCount> kPanelControls = {{
//   part           name            index kind           rectangle        back         fore         caption    tab
    {P::Frame,      {"Rahmen1",      0,   Kind::Frame,   {0, 1, 77, 6},   kGreen,      kBlack}},
    {P::Item,       {"Befehl1",      0,   Kind::Button,  {0, 0, 6, 3},    kGreen,      kBlack,      U"",       0}},
    {P::Item,       {"Befehl1",      1,   Kind::Button,  {6, 0, 6, 3},    kGreen,      kBlack,      U"",       1}},
    {P::Item,       {"Befehl1",      2,   Kind::Button,  {13, 0, 6, 3},   kGreen,      kBlack,      U"",       2}},
    {P::Item,       {"Befehl1",      3,   Kind::Button,  {19, 0, 6, 3},   kGreen,      kBlack,      U"",       3}},
    {P::Item,       {"Befehl1",      4,   Kind::Button,  {25, 0, 6, 3},   kGreen,      kBlack,      U"",       4}},
    {P::Item,       {"Befehl1",      5,   Kind::Button,  {32, 0, 6, 3},   kGreen,      kBlack,      U"",       5}},
    {P::Item,       {"Befehl1",      6,   Kind::Button,  {38, 0, 6, 3},   kGreen,      kBlack,      U"",       6}},
    {P::Item,       {"Befehl1",      7,   Kind::Button,  {45, 0, 6, 3},   kGreen,      kBlack,      U"",       7}},
    {P::Item,       {"Befehl1",      8,   Kind::Button,  {51, 0, 6, 3},   kGreen,      kBlack,      U"",       8}},
    {P::Item,       {"Befehl1",      9,   Kind::Button,  {57, 0, 6, 3},   kGreen,      kBlack,      U"",       9}},
    {P::Item,       {"Befehl1",      10,  Kind::Button,  {63, 0, 6, 3},   kGreen,      kBlack,      U"",       10}},
    {P::Item,       {"Befehl1",      11,  Kind::Button,  {69, 0, 6, 3},   kGreen,      kBlack,      U"",       11}},
    {P::Camouflage, {"Bezeichnung7", 0,   Kind::Label,   {31, 0, 1, 3},   kLightGreen, kBlack,      U"C"}},
    {P::NameLabel,  {"Bezeichnung2", 0,   Kind::Label,   {0, 3, 6, 1},    kGreen,      kBlack,      U"Name:"}},
    {P::NameBox,    {"Text1",        0,   Kind::TextBox, {6, 3, 6, 1},    kGreen,      kBlack,      U"-----",  12}},
    {P::Point,      {"Bezeichnung1", 0,   Kind::Label,   {69, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 1,   Kind::Label,   {62, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 2,   Kind::Label,   {55, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 3,   Kind::Label,   {48, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 4,   Kind::Label,   {41, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 5,   Kind::Label,   {34, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 6,   Kind::Label,   {27, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 7,   Kind::Label,   {20, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Point,      {"Bezeichnung1", 8,   Kind::Label,   {13, 3, 6, 1},   kGreen,      kLightGreen, U"1----1"}},
    {P::Source,     {"Befehl3",      0,   Kind::Button,  {77, 1, 3, 3},   kGreen,      kBlack,      U"S",      kAfterPanels + 1}},
    {P::Copy,       {"Befehl2",      0,   Kind::Button,  {77, 4, 3, 3},   kGreen,      kBlack,      U"C",      kAfterPanels}},
}};
// clang-format on

namespace {

int design_index(const PanelControl& c, int soldier) {
    switch (c.part) {
        case P::Item:
            return static_cast<int>(model::SoldierSlot{soldier, c.row.index}.index());
        case P::Point:
            return static_cast<int>(model::SoldierAttribute{soldier, c.row.index}.index());
        default:
            return soldier;
    }
}

int tab_position(const PanelControl& c, int soldier) {
    switch (c.part) {
        case P::Item:
        case P::NameBox:
            return c.row.tab + kPanelTabs * soldier;
        case P::Source:
            return c.row.tab + soldier;
        case P::Copy:
            // Soldier 0's "C" comes before the "S" buttons, the others' after them.
            return soldier == 0 ? c.row.tab : c.row.tab + kPanelSoldiers + soldier;
        default:
            return c.row.tab;
    }
}

}  // namespace

ControlRow soldier_row(const PanelControl& c, int soldier) {
    const int down = inside_frame(c.part) ? 0 : kPanelRows * soldier;
    return moved(c.row, design_index(c, soldier), 0, down, tab_position(c, soldier));
}

const PanelControl& panel_control(PanelPart part, int number) {
    for (const PanelControl& c : kPanelControls)
        if (c.part == part && c.row.index == number) return c;
    throw std::logic_error("no such control in the soldier panel");
}

}  // namespace ironmarch::screens
