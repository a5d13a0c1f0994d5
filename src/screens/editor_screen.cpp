#include "screens/editor_screen.h"

#include <string>

#include "editing/copying.h"
#include "editing/item_slots.h"
#include "editing/points.h"
#include "editing/switches.h"
#include "model/catalogue.h"
#include "screens/colours.h"
#include "screens/layout.h"
#include "screens/version.h"

namespace ironmarch::screens {

using model::SoldierAttribute;
using model::SoldierSlot;

namespace {

constexpr int kSoldiers = EditorScreen::kSoldiers;
constexpr int kSlots = EditorScreen::kSlots;
constexpr int kPanelRows = 6;

// The editor screen's controls. The title and the status line on the top row (the status
// line lies over the title's blank middle), MENUE, CASH and EXPLAIN on the bottom row. The
// rows of soldier 0's panel stand for all eight: each panel lies kPanelRows below the one
// before. Inside the frame, places count from inside its border; the item buttons stand at
// the column of their slot, the point labels at that of their attribute.
// clang-format off
//                               name            index kind           rectangle         back         fore         caption
constexpr ControlRow kTitle     {"Bezeichnung4", 0,    Kind::Label,   {1, 0, 78, 1},    kRed,        kLightRed};
constexpr ControlRow kStatusLine{"Bezeichnung5", 0,    Kind::Label,   {24, 0, 33, 1},   kRed,        kYellow,     U" "};
constexpr ControlRow kPanel     {"Rahmen1",      0,    Kind::Frame,   {0, 1, 77, 6},    kGreen,      kBlack};
constexpr ControlRow kItemButton{"Befehl1",      0,    Kind::Button,  {0, 0, 6, 3},     kGreen,      kBlack};
constexpr ControlRow kCamouflage{"Bezeichnung7", 0,    Kind::Label,   {31, 0, 1, 3},    kLightGreen, kBlack,      U"C"};
constexpr ControlRow kNameLabel {"Bezeichnung2", 0,    Kind::Label,   {0, 3, 6, 1},     kGreen,      kBlack,      U"Name:"};
constexpr ControlRow kNameBox   {"Text1",        0,    Kind::TextBox, {6, 3, 6, 1},     kGreen,      kBlack,      U"-----"};
constexpr ControlRow kPointLabel{"Bezeichnung1", 0,    Kind::Label,   {0, 3, 6, 1},     kGreen,      kLightGreen, U"1----1"};
constexpr ControlRow kSource    {"Befehl3",      0,    Kind::Button,  {77, 1, 3, 3},    kGreen,      kBlack,      U"S"};
constexpr ControlRow kCopy      {"Befehl2",      0,    Kind::Button,  {77, 4, 3, 3},    kGreen,      kBlack,      U"C"};
constexpr ControlRow kMenu      {"Bezeichnung3", 0,    Kind::Label,   {1, 49, 27, 1},   kRed,        kLightRed,   U"[--------- MENUE ---------]"};
constexpr ControlRow kCash      {"Bezeichnung6", 0,    Kind::Label,   {29, 49, 22, 1},  kRed,        kLightRed,   U"[-- 720.896 $ CASH --]"};
constexpr ControlRow kExplain   {"Bezeichnung3", 1,    Kind::Label,   {52, 49, 27, 1},  kRed,        kLightRed,   U"[-------- EXPLAIN --------]"};
// clang-format on

// Left edges of the item buttons inside a panel, slot by slot: the camouflage field stands
// in the gap between the ears (slot 4) and the body (slot 5).
constexpr std::array<int, kSlots> kSlotColumn = {0, 6, 13, 19, 25, 32, 38, 45, 51, 57, 63, 69};
// Point labels run right to left: the expert class at the right end, health at the left.
constexpr int point_column(int attribute) {
    return 69 - 7 * attribute;
}

// The tab order: each panel's item buttons and then its name box; after the last panel the
// "C" of soldier 0, the eight "S" buttons, and the "C" buttons of soldiers 1 to 7.
constexpr int kPanelTabs = kSlots + 1;
constexpr int kAfterPanels = kSoldiers * kPanelTabs;
constexpr int item_tab(SoldierSlot at) {
    return at.soldier * kPanelTabs + at.slot;
}
constexpr int name_box_tab(int soldier) {
    return soldier * kPanelTabs + kSlots;
}
constexpr int source_tab(int soldier) {
    return kAfterPanels + 1 + soldier;
}
constexpr int copy_tab(int soldier) {
    return soldier == 0 ? kAfterPanels : kAfterPanels + kSoldiers + soldier;
}

std::u32string ascii(std::string_view s) {
    return {s.begin(), s.end()};
}

// The title's width and the part of it right of the status line.
constexpr std::size_t kTitleWidth = 78;
constexpr std::size_t kTitleRightEnd = 22;

// The title's two ends; its middle stays blank under the status line.
std::u32string title_caption(const std::u32string& right) {
    std::u32string left = U"[ " + kProgramName + U" ]";
    return left + std::u32string(kTitleWidth - left.size() - right.size(), U' ') + right;
}

}  // namespace

EditorScreen::EditorScreen(forms::Kit& k)
    : kit(k),
      form(k.create_form("Form1", kRed, kBlack)),
      title(place_as<forms::Label>(form, kTitle)),
      status_line(place_as<forms::Label>(form, kStatusLine)) {
    place_panels();
    menu_field = &place_as<forms::Label>(form, kMenu);
    cash_field = &place_as<forms::Label>(form, kCash);
    explain_field = &place_as<forms::Label>(form, kExplain);
    title.set_caption(title_caption(U"[ version " + kVersion + U" ]"));
    // Before any team the first soldier is the copy source.
    source_buttons[0]->set_back_colour(kRed);

    // Navigation.
    menu_field->on_click = [this](int) {
        if (on_menu) on_menu();
    };
    explain_field->on_click = [this](int) {
        if (on_explain) on_explain();
    };
    form.on_key = [this](const forms::KeyEvent& key) {
        if (key.key == forms::Key::Escape && on_menu)
            on_menu();
        else if (key.key == forms::Key::F1 && on_explain)
            on_explain();
        else if (key.key == forms::Key::CtrlU && team_)
            undo();
        else if (key.key == forms::Key::CtrlR && team_)
            redo();
        else
            return false;
        return true;
    };
}

void EditorScreen::place_panels() {
    for (int i = 0; i < kSoldiers; ++i) {
        auto& panel = place_as<forms::Frame>(form, moved(kPanel, i, 0, kPanelRows * i));
        panels[i] = &panel;
        for (int s = 0; s < kSlots; ++s) {
            const SoldierSlot at{i, s};
            const int k = static_cast<int>(at.index());
            item_buttons[at.index()] = &place_as<forms::CommandButton>(
                form, moved(kItemButton, k, kSlotColumn[s], 0, item_tab(at)), &panel);
        }
        camouflage_fields[i] = &place_as<forms::Label>(form, moved(kCamouflage, i, 0, 0), &panel);
        name_labels[i] = &place_as<forms::Label>(form, moved(kNameLabel, i, 0, 0), &panel);
        name_boxes[i] =
            &place_as<forms::TextBox>(form, moved(kNameBox, i, 0, 0, name_box_tab(i)), &panel);
        for (int a = 0; a < kAttributes; ++a) {
            const SoldierAttribute at{i, a};
            const int k = static_cast<int>(at.index());
            point_labels[at.index()] =
                &place_as<forms::Label>(form, moved(kPointLabel, k, point_column(a), 0), &panel);
        }
    }
    // The "S" and "C" buttons stand outside the frames, at the right edge.
    for (int i = 0; i < kSoldiers; ++i) {
        source_buttons[i] = &place_as<forms::CommandButton>(
            form, moved(kSource, i, 0, kPanelRows * i, source_tab(i)));
        copy_buttons[i] =
            &place_as<forms::CommandButton>(form, moved(kCopy, i, 0, kPanelRows * i, copy_tab(i)));
    }
}

void EditorScreen::connect_items_and_points() {
    // Each edit changes the team, shows what it changed and counts as a step of the history.
    for (int i = 0; i < kSoldiers; ++i) {
        for (int s = 0; s < kSlots; ++s) {
            const SoldierSlot at{i, s};
            item_button(at).on_click = [this, at](int) {
                editing::click_item(*team_, at);
                show_item(at);
                edited();
            };
            item_button(at).on_right_click = [this, at](int) {
                editing::step_back_item(*team_, at);
                show_item(at);
                edited();
            };
            item_button(at).on_key_down = [this, at](int, int key_code, int) {
                if (!editing::item_key_down(*team_, at, key_code)) return;
                show_item(at);
                edited();
            };
        }
        for (int a = 0; a < kAttributes; ++a) {
            const SoldierAttribute at{i, a};
            point_label(at).on_click = [this, at](int) {
                editing::click_point(*team_, at);
                show_point(at);
                edited();
            };
            point_label(at).on_right_click = [this, at](int) {
                editing::step_back_point(*team_, at);
                show_point(at);
                edited();
            };
            point_label(at).on_double_click = [this, at](int) {
                editing::double_click_point(*team_, at);
                show_point(at);
                edited();
            };
        }
    }
}

void EditorScreen::connect_edits() {
    // Events of the panels, as the editing gives them.
    connect_items_and_points();
    for (auto* label : name_labels) {
        label->on_click = [this](int i) {
            editing::max_points(*team_, i);
            show_points(i);
            edited();
        };
    }
    for (auto* box : name_boxes) {
        // The name is the model's: the box edits it as typed, a visit of the box one step.
        box->on_change = [this, box](int i) {
            team_->names[i] = box->text();
            history_.record_typing(*team_);
            show_title();
        };
        box->on_leave = [this](int) { history_.end_typing(); };
    }
    for (auto* field : camouflage_fields) {
        field->on_click = [this](int i) {
            editing::toggle_camouflage(*team_, i);
            show_camouflage(i);
            edited();
        };
    }
    cash_field->on_click = [this](int) {
        editing::toggle_cash_bonus(*team_);
        show_cash();
        edited();
    };
    for (auto* button : source_buttons) {
        button->on_click = [this](int i) {
            editing::click_source(*team_, i);
            show_sources();
            edited();
        };
    }
    for (auto* button : copy_buttons) {
        button->on_click = [this](int d) {
            // An absent soldier's record holds no one's items or points to copy.
            if (!team_->present[team_->copy_source]) kit.beep();
            if (!editing::copy_onto(*team_, d)) return;
            show_items(d);
            show_camouflage(d);
            show_points(d);
            edited();
        };
    }
}

forms::Colour source_colour(const model::Team& team, int soldier) {
    if (soldier != team.copy_source) return kGreen;
    switch (team.copy_mode) {
        case model::CopyMode::ItemsAndPoints:
            return kRed;
        case model::CopyMode::ItemsOnly:
            return kMagenta;
        case model::CopyMode::PointsOnly:
            return kBrown;
    }
    return kGreen;
}

void EditorScreen::show(model::Team& team) {
    // The panels take edits from the first team shown on: before it there is nothing to edit.
    if (!team_) connect_edits();
    team_ = &team;
    history_.reset(team);
    saved_.remember(team);
    show_team();
    show_title();
}

void EditorScreen::show_team() {
    const model::Team& team = *team_;
    show_cash();
    show_sources();
    status_line.set_caption(team.day_line);
    show_names();
    for (int i = 0; i < kSoldiers; ++i) {
        panels[i]->set_enabled(team.present[i]);
        source_buttons[i]->set_enabled(team.present[i]);
        copy_buttons[i]->set_enabled(team.present[i]);
        show_camouflage(i);
        show_points(i);
        show_items(i);
    }
}

void EditorScreen::edited() {
    history_.record(*team_);
    show_title();
}

void EditorScreen::undo() {
    if (!history_.undo(*team_)) {
        kit.beep();
        return;
    }
    show_team();
    show_title();
}

void EditorScreen::redo() {
    if (!history_.redo(*team_)) {
        kit.beep();
        return;
    }
    show_team();
    show_title();
}

void EditorScreen::show_saved() {
    show_names();
    history_.absorb(*team_);
    saved_.remember(*team_);
    show_title();
}

void EditorScreen::show_names() {
    for (int i = 0; i < kSoldiers; ++i) name_boxes[i]->set_text(team_->names[i]);
}

void EditorScreen::show_item(SoldierSlot at) {
    auto colour = [this](SoldierSlot s) { return team_->lost[s.index()] ? kRed : kGreen; };
    item_button(at).set_caption(ascii(model::item_caption(team_->ItemValue[at.index()])));
    item_button(at).set_back_colour(colour(at));
    // A new vest may have changed the marks of the pockets beside it.
    if (at.slot == model::kVestSlot)
        for (int p = 1; p <= static_cast<int>(model::kPocketCount); ++p)
            item_button({at.soldier, at.slot + p})
                .set_back_colour(colour({at.soldier, at.slot + p}));
}

void EditorScreen::show_items(int soldier) {
    for (int s = 0; s < kSlots; ++s) show_item({soldier, s});
}

void EditorScreen::show_point(SoldierAttribute at) {
    point_label(at).set_caption(model::number_text(team_->PointValue[at.index()]));
}

void EditorScreen::show_points(int soldier) {
    for (int a = 0; a < kAttributes; ++a) show_point({soldier, a});
}

void EditorScreen::show_camouflage(int soldier) {
    camouflage_fields[soldier]->set_back_colour(team_->camouflaged[soldier] ? kRed : kLightGreen);
}

void EditorScreen::show_sources() {
    for (int i = 0; i < kSoldiers; ++i)
        source_buttons[i]->set_back_colour(source_colour(*team_, i));
}

void EditorScreen::show_cash() {
    cash_field->set_fore_colour(team_->cash_bonus ? kYellow : kLightRed);
}

void EditorScreen::show_file_name(const std::u32string& name) {
    file_name_ = name;
    show_title();
}

void EditorScreen::show_title() {
    if (file_name_.empty()) return;  // the version stands there until the first load
    // A name too long for the title's end keeps its start and shows ".." for the rest.
    const std::u32string mark = unsaved() ? U"*" : U"";
    const std::size_t room = kTitleRightEnd - 4 - mark.size();
    std::u32string shown =
        file_name_.size() <= room ? file_name_ : file_name_.substr(0, room - 2) + U"..";
    title.set_caption(title_caption(U"[ " + shown + mark + U" ]"));
}

}  // namespace ironmarch::screens
