#include "screens/editor_screen.h"

#include <optional>
#include <string>

#include "editing/copying.h"
#include "editing/item_slots.h"
#include "editing/points.h"
#include "editing/switches.h"
#include "model/catalogue.h"
#include "screens/colours.h"
#include "screens/key_help.h"
#include "screens/layout.h"
#include "screens/soldier_panel.h"
#include "screens/version.h"

namespace ironmarch::screens {

using model::SoldierAttribute;
using model::SoldierSlot;

namespace {

// The editor screen's controls beside the eight soldier panels (soldier_panel.h): the
// title and the status line on the top row (the status line lies over the title's blank
// middle), MENUE, CASH and EXPLAIN on the bottom row.
// clang-format off
//                               name            index kind           rectangle         back         fore         caption
constexpr ControlRow kTitle     {"Bezeichnung4", 0,    Kind::Label,   {1, 0, 78, 1},    kRed,        kLightRed};
constexpr ControlRow kStatusLine{"Bezeichnung5", 0,    Kind::Label,   {24, 0, 33, 1},   kRed,        kYellow,     U" "};
constexpr ControlRow kMenu      {"Bezeichnung3", 0,    Kind::Label,   {1, 49, 27, 1},   kRed,        kLightRed,   U"[--------- MENUE ---------]"};
constexpr ControlRow kCash      {"Bezeichnung6", 0,    Kind::Label,   {29, 49, 22, 1},  kRed,        kLightRed,   U"[-- 720.896 $ CASH --]"};
constexpr ControlRow kExplain   {"Bezeichnung3", 1,    Kind::Label,   {52, 49, 27, 1},  kRed,        kLightRed,   U"[-------- EXPLAIN --------]"};
// clang-format on

// Makes a control of soldier i's panel and keeps it as the member its part names.
void place_panel_control(EditorScreen& e, const PanelControl& c, int i) {
    forms::Control& control =
        place(e.form, soldier_row(c, i), inside_frame(c.part) ? e.panels[i] : nullptr);
    const auto as = [&control]<class C>(C*& member) { member = &dynamic_cast<C&>(control); };
    switch (c.part) {
        case PanelPart::Frame:
            return as(e.panels[i]);
        case PanelPart::Item:
            return as(e.item_buttons[SoldierSlot{i, c.row.index}.index()]);
        case PanelPart::Camouflage:
            return as(e.camouflage_fields[i]);
        case PanelPart::NameLabel:
            return as(e.name_labels[i]);
        case PanelPart::NameBox:
            return as(e.name_boxes[i]);
        case PanelPart::Point:
            return as(e.point_labels[SoldierAttribute{i, c.row.index}.index()]);
        case PanelPart::Source:
            return as(e.source_buttons[i]);
        case PanelPart::Copy:
            return as(e.copy_buttons[i]);
    }
}

// The group of the digit jump a key on an item button makes: '0' to '9', and ':' after
// them for the last group.
std::optional<int> jump_group(const forms::KeyEvent& key) {
    if (key.key != forms::Key::Character) return std::nullopt;
    if (key.ch < U'0' || key.ch > U'0' + editing::kLastJumpGroup) return std::nullopt;
    return static_cast<int>(key.ch - U'0');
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
    menu_field->on_click = [this] {
        if (on_menu) on_menu();
    };
    explain_field->on_click = [this] {
        if (on_explain) on_explain();
    };
    // The title names the file and marks unsaved edits: it stays in view, its right end too.
    form.pins_top_row = true;
    form.pinned_tail = static_cast<int>(kTitleRightEnd) + 1;
    form.key_card = editor_key_card();
    form.key_bar = editor_key_bar();
    form.on_key = [this](const forms::KeyEvent& key) {
        if (key.key == forms::Key::Escape && on_menu)
            on_menu();
        else if (key.key == forms::Key::F1 && !key.shift && on_explain)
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
    for (int i = 0; i < kSoldiers; ++i)
        for (const PanelControl& c : kPanelControls)
            if (inside_frame(c.part) || c.part == PanelPart::Frame)
                place_panel_control(*this, c, i);
    // The "S" and "C" buttons beside the frames come after the eight panels.
    for (int i = 0; i < kSoldiers; ++i) {
        place_panel_control(*this, panel_control(PanelPart::Source), i);
        place_panel_control(*this, panel_control(PanelPart::Copy), i);
    }
}

void EditorScreen::connect_edits() {
    for (int i = 0; i < kSoldiers; ++i) connect_panel(i);
    cash_field->on_click = [this] {
        editing::toggle_cash_bonus(*team_);
        show_cash();
        edited();
    };
}

// Every handler knows its control by what it captures: the slot, the attribute or the
// soldier. Each edit changes the team, shows what it changed and counts as a step of the
// history.
void EditorScreen::connect_panel(int i) {
    connect_items(i);
    connect_points(i);
    name_labels[i]->on_click = [this, i] {
        editing::max_points(*team_, i);
        show_points(i);
        edited();
    };
    // The name is the model's: the box edits it as typed, a visit of the box one step.
    name_boxes[i]->on_change = [this, i] {
        team_->names[i] = name_boxes[i]->text();
        clicked_point_.reset();  // a double click finishing after typing joins nothing
        history_.record_typing(*team_);
        show_recorded();
    };
    name_boxes[i]->on_leave = [this] { history_.end_typing(); };
    camouflage_fields[i]->on_click = [this, i] {
        editing::toggle_camouflage(*team_, i);
        show_camouflage(i);
        edited();
    };
    source_buttons[i]->on_click = [this, i] {
        editing::click_source(*team_, i);
        show_sources();
        edited();
    };
    copy_buttons[i]->on_click = [this, i] {
        // An absent soldier's record holds no one's items or points to copy.
        if (!team_->present[team_->copy_source]) kit.beep();
        if (!editing::copy_onto(*team_, i)) return;
        show_items(i);
        show_camouflage(i);
        show_points(i);
        edited();
    };
}

void EditorScreen::connect_items(int i) {
    for (int s = 0; s < kSlots; ++s) {
        const SoldierSlot at{i, s};
        item_button(at).on_click = [this, at] {
            editing::click_item(*team_, at);
            show_item(at);
            edited();
        };
        item_button(at).on_right_click = [this, at] {
            editing::step_back_item(*team_, at);
            show_item(at);
            edited();
        };
        item_button(at).on_key_down = [this, at](const forms::KeyEvent& key) {
            const std::optional<int> group = jump_group(key);
            if (!group) return;
            editing::jump_item(*team_, at, *group);
            show_item(at);
            edited();
        };
    }
}

void EditorScreen::connect_points(int i) {
    for (int a = 0; a < kAttributes; ++a) {
        const SoldierAttribute at{i, a};
        point_label(at).on_click = [this, at] {
            editing::click_point(*team_, at);
            show_point(at);
            edited();
            // A mouse click may be the first half of a double click.
            if (!point_label(at).by_key()) clicked_point_ = at;
        };
        point_label(at).on_right_click = [this, at] {
            editing::step_back_point(*team_, at);
            show_point(at);
            edited();
        };
        point_label(at).on_double_click = [this, at] {
            // The mouse's double click finishes the click just made on the point: one step.
            const bool joins = clicked_point_ == at && !point_label(at).by_key();
            editing::double_click_point(*team_, at);
            show_point(at);
            if (!joins) return edited();
            clicked_point_.reset();
            history_.record_joined(*team_);
            show_recorded();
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
    status_line.set_caption(model::day_line(team));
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
    clicked_point_.reset();
    history_.record(*team_);
    show_recorded();
}

void EditorScreen::undo() {
    clicked_point_.reset();
    if (!history_.undo(*team_)) {
        kit.beep();
        return;
    }
    show_team();
    show_recorded();
}

void EditorScreen::redo() {
    clicked_point_.reset();
    if (!history_.redo(*team_)) {
        kit.beep();
        return;
    }
    show_team();
    show_recorded();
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
    item_button(at).set_caption(ascii(model::item_caption(team_->item_values[at.index()])));
    item_button(at).set_back_colour(colour(at));
    // A new vest may have changed the marks of the pockets beside it.
    if (at.slot == model::kVestSlot)
        for (const model::Pocket p : model::kPockets)
            item_button(at.pocket(p)).set_back_colour(colour(at.pocket(p)));
}

void EditorScreen::show_items(int soldier) {
    for (int s = 0; s < kSlots; ++s) show_item({soldier, s});
}

void EditorScreen::show_point(SoldierAttribute at) {
    point_label(at).set_caption(model::number_text(team_->point_values[at.index()]));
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

// What the history recorded last reaches the unsaved mark, and the title shows it.
void EditorScreen::show_recorded() {
    saved_.update(*team_, history_.last_changed());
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
