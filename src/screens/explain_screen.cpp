#include "screens/explain_screen.h"

#include <vector>

#include "model/catalogue.h"
#include "screens/colours.h"
#include "screens/layout.h"

namespace ironmarch::screens {

namespace {

// The explain screen's controls. The sample panel repeats a soldier panel of the editor
// screen with the field names as captions; its controls count from inside its border. The
// focus order runs through the sample buttons 1 to 11, "ok", then "left", "S" and "C".
// Start-up writes the item lists and the legend; the group markers come from kMarkers.
// clang-format off
//                                     name            index kind          rectangle         back    fore         caption          tab  border
constexpr ControlRow kTopLine         {"Bezeichnung6", 0,    Kind::Label,  {0, 0, 80, 1},    kRed,   kYellow};
constexpr ControlRow kSamplePanel     {"Rahmen1",      0,    Kind::Frame,  {0, 2, 77, 6},    kGreen, kBlack};
constexpr ControlRow kSampleName      {"Bezeichnung2", 0,    Kind::Label,  {0, 3, 12, 1},    kGreen, kBlack,      U"Name: ------"};
constexpr ControlRow kSampleCamouflage{"Bezeichnung4", 0,    Kind::Label,  {32, 3, 1, 3},    kLightGreen, kBlack, U"C"};
constexpr ControlRow kOk              {"Befehl2",      0,    Kind::Button, {2, 47, 24, 3},   kGreen, kBlack,      U"ok",           12};
constexpr ControlRow kSampleButtons[] = {
                                      {"Befehl1",      12,   Kind::Button, {0, 0, 6, 3},     kGreen, kBlack,      U"left",         13},
                                      {"Befehl1",      1,    Kind::Button, {6, 0, 6, 3},     kGreen, kBlack,      U"righ",         1},
                                      {"Befehl1",      2,    Kind::Button, {13, 0, 6, 3},    kGreen, kBlack,      U"head",         2},
                                      {"Befehl1",      11,   Kind::Button, {19, 0, 6, 3},    kGreen, kBlack,      U"eyes",         11},
                                      {"Befehl1",      3,    Kind::Button, {25, 0, 6, 3},    kGreen, kBlack,      U"ears",         3},
                                      {"Befehl1",      4,    Kind::Button, {32, 0, 6, 3},    kGreen, kBlack,      U"body",         4},
                                      {"Befehl1",      5,    Kind::Button, {38, 0, 6, 3},    kGreen, kBlack,      U"vest",         5},
                                      {"Befehl1",      6,    Kind::Button, {45, 0, 6, 3},    kGreen, kBlack,      U"nr.1",         6},
                                      {"Befehl1",      7,    Kind::Button, {51, 0, 6, 3},    kGreen, kBlack,      U"nr.2",         7},
                                      {"Befehl1",      8,    Kind::Button, {57, 0, 6, 3},    kGreen, kBlack,      U"nr.3",         8},
                                      {"Befehl1",      9,    Kind::Button, {63, 0, 6, 3},    kGreen, kBlack,      U"nr.4",         9},
                                      {"Befehl1",      10,   Kind::Button, {69, 0, 6, 3},    kGreen, kBlack,      U"nr.5",         10},
};
// Point labels by attribute, right to left as on the editor screen.
constexpr ControlRow kSamplePoints[] = {
                                      {"Bezeichnung1", 0,    Kind::Label,  {69, 3, 6, 1},    kGreen, kLightGreen, U"cla."},
                                      {"Bezeichnung1", 1,    Kind::Label,  {62, 3, 6, 1},    kGreen, kLightGreen, U"mar."},
                                      {"Bezeichnung1", 2,    Kind::Label,  {55, 3, 6, 1},    kGreen, kLightGreen, U"mec."},
                                      {"Bezeichnung1", 3,    Kind::Label,  {48, 3, 6, 1},    kGreen, kLightGreen, U"exp."},
                                      {"Bezeichnung1", 4,    Kind::Label,  {41, 3, 6, 1},    kGreen, kLightGreen, U"med."},
                                      {"Bezeichnung1", 5,    Kind::Label,  {34, 3, 6, 1},    kGreen, kLightGreen, U"wis."},
                                      {"Bezeichnung1", 6,    Kind::Label,  {27, 3, 6, 1},    kGreen, kLightGreen, U"dex."},
                                      {"Bezeichnung1", 7,    Kind::Label,  {20, 3, 6, 1},    kGreen, kLightGreen, U"agi."},
                                      {"Bezeichnung1", 8,    Kind::Label,  {13, 3, 6, 1},    kGreen, kLightGreen, U"hea."},
};
constexpr ControlRow kSampleSource    {"Befehl3",      0,    Kind::Button, {77, 2, 3, 3},    kGreen, kBlack,      U"S",            14};
constexpr ControlRow kSampleCopy      {"Befehl3",      1,    Kind::Button, {77, 5, 3, 3},    kGreen, kBlack,      U"C",            15};
constexpr ControlRow kItemLists[] = {
                                      {"Bezeichnung3", 0,    Kind::Label,  {1, 9, 26, 38},   kGreen, kBlack,      U"",             -1,  forms::Border::Single},
                                      {"Bezeichnung3", 1,    Kind::Label,  {27, 9, 26, 41},  kGreen, kBlack,      U"",             -1,  forms::Border::Single},
                                      {"Bezeichnung3", 2,    Kind::Label,  {53, 9, 26, 41},  kGreen, kBlack,      U"",             -1,  forms::Border::Single},
};
constexpr ControlRow kLegend          {"Bezeichnung3", 3,    Kind::Label,  {54, 35, 24, 14}, kGreen, kLightGreen, U"",             -1,  forms::Border::Single};
constexpr ControlRow kGroupMarker     {"Bezeichnung5", 0,    Kind::Label,  {0, 0, 24, 1},    kGreen, kYellow};
// clang-format on

// Where each group's marker lies: on the empty line that starts the group in its list.
struct Marker {
    int index;
    int digit;
    int col;
    int row;
};
constexpr Marker kMarkers[] = {
    {9, 0, 2, 10},  {0, 1, 2, 20},  {1, 2, 2, 29},  {2, 3, 2, 40},  {3, 4, 28, 15},
    {4, 5, 28, 24}, {5, 6, 28, 34}, {6, 7, 28, 43}, {7, 8, 54, 15}, {8, 9, 54, 25},
};

// The last value of item lists 0 and 1; list 2 holds the rest.
constexpr int kListEnds[] = {34, 74};

// Items come in ten groups by value: 0-9, 10-19, ... 80-89, and 90 up.
int group_of(int value) {
    return value >= 90 ? 9 : value / 10;
}

}  // namespace

std::array<std::u32string, 4> item_list_captions() {
    // Every item with a display string, in value order; an empty line opens each group.
    std::array<std::vector<std::u32string>, 3> lines;
    int group = -1;
    for (const auto& entry : model::catalogue()) {
        auto shown = model::display_string(entry.value);
        if (!shown) continue;
        int list = entry.value <= kListEnds[0] ? 0 : entry.value <= kListEnds[1] ? 1 : 2;
        if (group_of(entry.value) != group) {
            group = group_of(entry.value);
            lines[list].emplace_back();
        }
        lines[list].emplace_back(shown->begin(), shown->end());
    }
    // Lines are separated by line breaks; only the last list also ends with one.
    std::array<std::u32string, 4> captions;
    for (int list = 0; list < 3; ++list) {
        for (std::size_t n = 0; n < lines[list].size(); ++n) {
            if (n > 0) captions[list] += U'\r';
            captions[list] += lines[list][n];
        }
    }
    captions[2] += U'\r';
    captions[3] = U"left / righ(t) = hands\rnr.1 - nr.5 = pockets\r" + std::u32string(18, U'-') +
                  U"\rhea. = health\ragi. = agility\rdex. = dexterity\rwis. = wisdom\r"
                  U"med. = medical\rexp. = explosives\rmec. = mechanical\rmar. = marksmanship\r"
                  U"cla. = expert class\r";
    return captions;
}

ExplainScreen::ExplainScreen(forms::Kit& k)
    : kit(k),
      form(k.create_form("Form3", kGreen, kBlack)),
      top_line(place_as<forms::Label>(form, kTopLine)),
      sample_panel(place_as<forms::Frame>(form, kSamplePanel)),
      sample_name_label(place_as<forms::Label>(form, kSampleName, &sample_panel)),
      sample_camouflage(place_as<forms::Label>(form, kSampleCamouflage)),
      sample_source(place_as<forms::CommandButton>(form, kSampleSource)),
      sample_copy(place_as<forms::CommandButton>(form, kSampleCopy)),
      ok_button(place_as<forms::CommandButton>(form, kOk)) {
    top_line.set_caption(std::u32string(80, U'-'));
    for (const auto& row : kSampleButtons)
        sample_item_buttons[row.index] = &place_as<forms::CommandButton>(form, row, &sample_panel);
    for (const auto& row : kSamplePoints)
        sample_point_labels[row.index] = &place_as<forms::Label>(form, row, &sample_panel);
    for (std::size_t n = 0; n < item_lists.size(); ++n)
        item_lists[n] = &place_as<forms::Label>(form, kItemLists[n]);
    // The legend lies over the last item list.
    legend = &place_as<forms::Label>(form, kLegend);
    // The markers come last, so they are drawn over the lists.
    for (const auto& m : kMarkers) {
        std::u32string caption = std::u32string(5, U'-') + static_cast<char32_t>(U'0' + m.digit) +
                                 std::u32string(74, U'-');
        group_markers[m.index] =
            &place_as<forms::Label>(form, moved(kGroupMarker, m.index, m.col, m.row));
        group_markers[m.index]->set_caption(caption);
    }
    ok_button.on_click = [this](int) { kit.hide(form); };
    // Esc goes back to the editor screen, as "ok" does.
    form.on_key = [this](const forms::KeyEvent& key) {
        if (key.key != forms::Key::Escape) return false;
        kit.hide(form);
        return true;
    };
}

void ExplainScreen::write_item_lists() {
    auto captions = item_list_captions();
    for (std::size_t n = 0; n < item_lists.size(); ++n) item_lists[n]->set_caption(captions[n]);
    legend->set_caption(captions[3]);
}

void ExplainScreen::show() {
    kit.show(form);
    kit.set_focus(ok_button);
}

}  // namespace ironmarch::screens
