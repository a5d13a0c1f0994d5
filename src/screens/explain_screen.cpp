#include "screens/explain_screen.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "model/catalogue.h"
#include "screens/colours.h"
#include "screens/key_help.h"
#include "screens/layout.h"
#include "screens/soldier_panel.h"

namespace ironmarch::screens {

namespace {

// The explain screen's controls. Start-up writes the item lists and the legend; the group
// markers go where the lists open their groups.
// clang-format off
//                                     name            index kind          rectangle         back    fore         caption          tab  border
constexpr ControlRow kTopLine         {"Bezeichnung6", 0,    Kind::Label,  {0, 0, 80, 1},    kRed,   kYellow};
constexpr ControlRow kOk              {"Befehl2",      0,    Kind::Button, {2, 47, 24, 3},   kGreen, kBlack,      U"ok",           12};
constexpr ControlRow kItemLists[] = {
                                      {"Bezeichnung3", 0,    Kind::Label,  {1, 9, 26, 38},   kGreen, kBlack,      U"",             -1,  forms::Border::Single},
                                      {"Bezeichnung3", 1,    Kind::Label,  {27, 9, 26, 41},  kGreen, kBlack,      U"",             -1,  forms::Border::Single},
                                      {"Bezeichnung3", 2,    Kind::Label,  {53, 9, 26, 41},  kGreen, kBlack,      U"",             -1,  forms::Border::Single},
};
static_assert(std::size(kItemLists) == kItemListCount);
constexpr ControlRow kLegend          {"Bezeichnung3", 3,    Kind::Label,  {54, 35, 24, 14}, kGreen, kLightGreen, U"",             -1,  forms::Border::Single};
constexpr ControlRow kGroupMarker     {"Bezeichnung5", 0,    Kind::Label,  {0, 0, 24, 1},    kGreen, kYellow};
// clang-format on

// The sample panel is a soldier panel of the editor screen, one row lower, with the field
// names as captions and design names of its own; its name label spans the editor's label
// and name box. The focus runs through the sample buttons 1 to 11, "ok", then "left", "S"
// and "C".
struct SampleControl {
    PanelPart part;
    int number;  // the slot of an item button, the attribute of a point label
    std::string_view name;
    int index;
    std::u32string_view caption;
    int tab = -1;
};
constexpr int kSampleRowsDown = 1;
// clang-format off
constexpr SampleControl kSample[] = {
    {PanelPart::Frame,      0,  "Rahmen1",      0,  U""},
    {PanelPart::NameLabel,  0,  "Bezeichnung2", 0,  U"Name: ------"},
    {PanelPart::Camouflage, 0,  "Bezeichnung4", 0,  U"C"},
    {PanelPart::Source,     0,  "Befehl3",      0,  U"S",    14},
    {PanelPart::Copy,       0,  "Befehl3",      1,  U"C",    15},
    {PanelPart::Item,       0,  "Befehl1",      12, U"left", 13},
    {PanelPart::Item,       1,  "Befehl1",      1,  U"righ", 1},
    {PanelPart::Item,       2,  "Befehl1",      2,  U"head", 2},
    {PanelPart::Item,       3,  "Befehl1",      11, U"eyes", 11},
    {PanelPart::Item,       4,  "Befehl1",      3,  U"ears", 3},
    {PanelPart::Item,       5,  "Befehl1",      4,  U"body", 4},
    {PanelPart::Item,       6,  "Befehl1",      5,  U"vest", 5},
    {PanelPart::Item,       7,  "Befehl1",      6,  U"nr.1", 6},
    {PanelPart::Item,       8,  "Befehl1",      7,  U"nr.2", 7},
    {PanelPart::Item,       9,  "Befehl1",      8,  U"nr.3", 8},
    {PanelPart::Item,       10, "Befehl1",      9,  U"nr.4", 9},
    {PanelPart::Item,       11, "Befehl1",      10, U"nr.5", 10},
    {PanelPart::Point,      0,  "Bezeichnung1", 0,  U"cla."},
    {PanelPart::Point,      1,  "Bezeichnung1", 1,  U"mar."},
    {PanelPart::Point,      2,  "Bezeichnung1", 2,  U"mec."},
    {PanelPart::Point,      3,  "Bezeichnung1", 3,  U"exp."},
    {PanelPart::Point,      4,  "Bezeichnung1", 4,  U"med."},
    {PanelPart::Point,      5,  "Bezeichnung1", 5,  U"wis."},
    {PanelPart::Point,      6,  "Bezeichnung1", 6,  U"dex."},
    {PanelPart::Point,      7,  "Bezeichnung1", 7,  U"agi."},
    {PanelPart::Point,      8,  "Bezeichnung1", 8,  U"hea."},
};
// clang-format on

// A sample control's row: the place, kind and colours of the panel table's control.
ControlRow sample_row(const SampleControl& s) {
    ControlRow row = panel_control(s.part, s.number).row;
    if (s.part == PanelPart::NameLabel)
        row.rect = row.rect.unite(panel_control(PanelPart::NameBox).row.rect);
    if (!inside_frame(s.part)) row.rect.row += kSampleRowsDown;
    row.name = s.name;
    row.index = s.index;
    row.caption = s.caption;
    row.tab = s.tab;
    return row;
}

const SampleControl& sample(PanelPart part) {
    for (const SampleControl& s : kSample)
        if (s.part == part) return s;
    return kSample[0];
}

// Items come in groups by value: 0-9, 10-19, ... and the last group from there up.
int group_of(int value) {
    return std::min(value / 10, kItemGroups - 1);
}

// The design index of a group's marker: the marker of group 0 comes last.
int marker_index(int group) {
    return (group + kItemGroups - 1) % kItemGroups;
}

// The lines of an item list that its border leaves room for.
std::size_t lines_inside(const ControlRow& list) {
    return static_cast<std::size_t>(list.rect.height - 2);
}

// A group's marker, in screen cells: on the empty line that opens the group in its list.
struct MarkerPlace {
    int col = 0;
    int row = 0;
};

struct ItemListLayout {
    std::array<std::vector<std::string_view>, kItemListCount> lines;  // the catalogue's own text
    std::array<std::optional<MarkerPlace>, kItemGroups> markers;      // by group
};

// Every item with a display string, in value order, an empty line opening each group. The
// lines fill the lists in turn, each as far as its border leaves room; the last list takes
// the rest.
ItemListLayout lay_out_item_lists() {
    ItemListLayout layout;
    std::size_t list = 0;
    const auto add = [&layout, &list](std::string_view line) {
        if (list + 1 < kItemListCount &&
            layout.lines[list].size() >= lines_inside(kItemLists[list]))
            ++list;
        layout.lines[list].push_back(line);
    };
    int group = -1;
    for (const auto& entry : model::catalogue()) {
        const auto shown = model::display_string(entry.value);
        if (!shown) continue;
        if (group_of(entry.value) != group) {
            group = group_of(entry.value);
            add({});
            const forms::Rect& rect = kItemLists[list].rect;
            layout.markers[static_cast<std::size_t>(group)] =
                MarkerPlace{rect.col + 1, rect.row + static_cast<int>(layout.lines[list].size())};
        }
        add(*shown);
    }
    return layout;
}

}  // namespace

std::array<std::u32string, kItemListCount + 1> item_list_captions() {
    const ItemListLayout layout = lay_out_item_lists();
    // Lines are separated by line breaks; only the last list also ends with one.
    std::array<std::u32string, kItemListCount + 1> captions;
    for (std::size_t list = 0; list < kItemListCount; ++list) {
        for (std::size_t n = 0; n < layout.lines[list].size(); ++n) {
            if (n > 0) captions[list] += U'\r';
            const std::string_view line = layout.lines[list][n];
            captions[list].append(line.begin(), line.end());
        }
    }
    captions[kItemListCount - 1] += U'\r';
    captions[kItemListCount] =
        U"left / righ(t) = hands\rnr.1 - nr.5 = pockets\r" + std::u32string(18, U'-') +
        U"\rhea. = health\ragi. = agility\rdex. = dexterity\rwis. = wisdom\r"
        U"med. = medical\rexp. = explosives\rmec. = mechanical\rmar. = marksmanship\r"
        U"cla. = expert class\r";
    return captions;
}

ExplainScreen::ExplainScreen(forms::Kit& k)
    : kit(k),
      form(k.create_form("Form3", kGreen, kBlack)),
      top_line(place_as<forms::Label>(form, kTopLine)),
      sample_panel(place_as<forms::Frame>(form, sample_row(sample(PanelPart::Frame)))),
      sample_name_label(
          place_as<forms::Label>(form, sample_row(sample(PanelPart::NameLabel)), &sample_panel)),
      sample_camouflage(
          place_as<forms::Label>(form, sample_row(sample(PanelPart::Camouflage)), &sample_panel)),
      sample_source(place_as<forms::CommandButton>(form, sample_row(sample(PanelPart::Source)))),
      sample_copy(place_as<forms::CommandButton>(form, sample_row(sample(PanelPart::Copy)))),
      ok_button(place_as<forms::CommandButton>(form, kOk)) {
    top_line.set_caption(std::u32string(80, U'-'));
    for (const SampleControl& s : kSample) {
        if (s.part == PanelPart::Item)
            sample_item_buttons[s.index] =
                &place_as<forms::CommandButton>(form, sample_row(s), &sample_panel);
        else if (s.part == PanelPart::Point)
            sample_point_labels[s.number] =
                &place_as<forms::Label>(form, sample_row(s), &sample_panel);
    }
    for (std::size_t n = 0; n < item_lists.size(); ++n)
        item_lists[n] = &place_as<forms::Label>(form, kItemLists[n]);
    // The legend lies over the last item list.
    legend = &place_as<forms::Label>(form, kLegend);
    // The markers come last, so they are drawn over the lists.
    place_group_markers();
    ok_button.on_click = [this] { kit.hide(form); };
    // Esc goes back to the editor screen, as "ok" does.
    form.key_card = explain_key_card();
    form.key_bar = explain_key_bar();
    form.on_key = [this](const forms::KeyEvent& key) {
        if (key.key != forms::Key::Escape) return false;
        kit.hide(form);
        return true;
    };
}

void ExplainScreen::place_group_markers() {
    const ItemListLayout layout = lay_out_item_lists();
    for (int group = 0; group < kItemGroups; ++group) {
        const auto& at = layout.markers[static_cast<std::size_t>(group)];
        if (!at) continue;  // a group without items has no line to mark
        const int index = marker_index(group);
        forms::Label& marker =
            place_as<forms::Label>(form, moved(kGroupMarker, index, at->col, at->row));
        marker.set_caption(std::u32string(5, U'-') + static_cast<char32_t>(U'0' + group) +
                           std::u32string(74, U'-'));
        group_markers[static_cast<std::size_t>(index)] = &marker;
    }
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
