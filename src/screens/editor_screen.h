// The editor screen: the eight soldier panels side by side, MENUE, the cash field, EXPLAIN.
#pragma once

#include <array>
#include <functional>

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

    // Shows every fact of the team in the controls (captions, texts, colours, enabled
    // state) and makes it the team that the clicks and keys on the panels edit.
    void show(model::Team& team);
    // Names the saved game in view at the title's right end, where the version stood, so
    // that a later save into another file cannot pass for a save into this one.
    void show_file_name(const std::u32string& name);
    // The text of every name box, which is where the user edits the names.
    void read_names(model::Team& team) const;

    forms::Kit& kit;
    forms::Form& Form1;
    forms::Label& Bezeichnung4;  // the title
    forms::Label& Bezeichnung5;  // the status line: the day and the saved game's own text
    std::array<forms::Frame*, kSoldiers> Rahmen1{};                     // panel frames
    std::array<forms::CommandButton*, kSoldiers * kSlots> Befehl1{};    // item buttons
    std::array<forms::Label*, kSoldiers> Bezeichnung7{};                // camouflage fields
    std::array<forms::Label*, kSoldiers> Bezeichnung2{};                // "Name:"
    std::array<forms::TextBox*, kSoldiers> Text1{};                     // name boxes
    std::array<forms::Label*, kSoldiers * kAttributes> Bezeichnung1{};  // point labels
    std::array<forms::CommandButton*, kSoldiers> Befehl3{};             // "S" source
    std::array<forms::CommandButton*, kSoldiers> Befehl2{};             // "C" copy
    std::array<forms::Label*, 2> Bezeichnung3{};                        // MENUE, EXPLAIN
    forms::Label* Bezeichnung6 = nullptr;                               // the cash field

    // Where MENUE and EXPLAIN lead.
    std::function<void()> on_menu;
    std::function<void()> on_explain;

  private:
    // Hooks the panels' clicks and keys to the editing of the shown team.
    void connect_edits();
    // Each edit shows again only the controls whose facts it changed.
    void show_item(int k);
    void show_items(int soldier);
    void show_point(int k);
    void show_points(int soldier);
    void show_camouflage(int soldier);
    void show_sources();
    void show_cash();

    // The team shown and edited; none before the first load, when no edit is connected.
    model::Team* team_ = nullptr;
};

// The colour of a soldier's "S" button: green unless he is the copy source, whose colour
// tells the copy mode (red items and points, magenta items, brown points).
forms::Colour source_colour(const model::Team& team, int soldier);

}  // namespace ironmarch::screens
