// The editor screen: the eight soldier panels side by side, MENUE, the cash field, EXPLAIN.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "editing/history.h"
#include "editing/unsaved.h"
#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/kit.h"
#include "forms/label.h"
#include "forms/text_box.h"
#include "model/format.h"
#include "model/team.h"

namespace ironmarch::screens {

class EditorScreen {
  public:
    static constexpr int kSoldiers = static_cast<int>(model::kSoldierCount);
    static constexpr int kSlots = static_cast<int>(model::kSlotsPerSoldier);
    static constexpr int kAttributes = static_cast<int>(model::kAttributesPerSoldier);

    explicit EditorScreen(forms::Kit& kit);

    // Shows every fact of a team just loaded in the controls (captions, texts, colours,
    // enabled state) and makes it the team that the clicks and keys on the panels edit,
    // with nothing to undo and no unsaved edit.
    void show(model::Team& team);
    // Names the saved game in view at the title's right end, where the version stood, so
    // that a later save into another file cannot pass for a save into this one. A '*'
    // after the name marks edits that the file does not hold yet.
    void show_file_name(const std::u32string& name);
    // Shows the names again, as saving leaves them.
    void show_names();
    // After a save: the names as saving leaves them, and the team as the file now holds it.
    void show_saved();
    // Ctrl-U and Ctrl-R: the team as it was before the last edit, or after the edit undone
    // last; the bell when there is none.
    void undo();
    void redo();
    // Whether the team differs from what was last loaded or saved: kept from what each edit,
    // undo and redo changed, since every change of the team goes through the history.
    bool unsaved() const { return team_ && saved_.marked(); }

    forms::CommandButton& item_button(model::SoldierSlot slot) const {
        return *item_buttons[slot.index()];
    }
    forms::Label& point_label(model::SoldierAttribute point) const {
        return *point_labels[point.index()];
    }

    forms::Kit& kit;
    forms::Form& form;
    forms::Label& title;
    forms::Label& status_line;  // the day and the saved game's own text
    std::array<forms::Frame*, kSoldiers> panels{};
    std::array<forms::CommandButton*, kSoldiers * kSlots> item_buttons{};  // by SoldierSlot
    std::array<forms::Label*, kSoldiers> camouflage_fields{};
    std::array<forms::Label*, kSoldiers> name_labels{};  // "Name:", all points to maximum
    std::array<forms::TextBox*, kSoldiers> name_boxes{};
    std::array<forms::Label*, kSoldiers * kAttributes> point_labels{};  // by SoldierAttribute
    std::array<forms::CommandButton*, kSoldiers> source_buttons{};      // "S"
    std::array<forms::CommandButton*, kSoldiers> copy_buttons{};        // "C"
    forms::Label* menu_field = nullptr;
    forms::Label* cash_field = nullptr;
    forms::Label* explain_field = nullptr;

    // Where MENUE (and Esc) and EXPLAIN (and F1) lead.
    std::function<void()> on_menu;
    std::function<void()> on_explain;

  private:
    // The eight panels, and the "S" and "C" buttons beside them.
    void place_panels();
    // Hooks the panels' clicks and keys to the editing of the shown team.
    void connect_edits();
    // The handlers of one soldier's panel.
    void connect_panel(int soldier);
    void connect_items(int soldier);
    void connect_points(int soldier);
    // After every edit: a step of the history, and the title's mark.
    void edited();
    void show_team();
    void show_title();
    // After each step the history records, takes or gives back: the mark, then the title.
    void show_recorded();
    // Each edit shows again only the controls whose facts it changed.
    void show_item(model::SoldierSlot slot);
    void show_items(int soldier);
    void show_point(model::SoldierAttribute point);
    void show_points(int soldier);
    void show_camouflage(int soldier);
    void show_sources();
    void show_cash();

    // The team shown and edited; none before the first load, when no edit is connected.
    model::Team* team_ = nullptr;
    editing::History history_;
    editing::SavedTeam saved_;
    std::u32string file_name_;  // the saved game in view; none before the first load
    // The point the last edit clicked with the mouse, until another edit comes.
    std::optional<model::SoldierAttribute> clicked_point_;
};

// The colour of a soldier's "S" button: green unless he is the copy source, whose colour
// tells the copy mode (red items and points, magenta items, brown points).
forms::Colour source_colour(const model::Team& team, int soldier);

}  // namespace ironmarch::screens
