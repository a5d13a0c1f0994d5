#include "screens/editor_screen.h"

#include <string>

#include "editing/copying.h"
#include "editing/item_slots.h"
#include "editing/points.h"
#include "editing/switches.h"
#include "model/catalogue.h"
#include "screens/colours.h"
#include "screens/version.h"

namespace ironmarch::screens {

using forms::Rect;

namespace {

// Left edges of the item buttons inside a panel, slot by slot; the camouflage field
// stands in the gap between the ears (slot 4) and the body (slot 5).
constexpr std::array<int, EditorScreen::kSlots> kSlotColumn = {0,  6,  13, 19, 25, 32,
                                                               38, 45, 51, 57, 63, 69};
constexpr int kCamouflageColumn = 31;

std::u32string ascii(std::string_view s) {
    return {s.begin(), s.end()};
}

// The title's width and the part of it right of the status line.
constexpr std::size_t kTitleWidth = 78;
constexpr std::size_t kTitleRightEnd = 22;

// The title's two ends; its middle stays blank under the status line.
std::u32string title(const std::u32string& right) {
    std::u32string left = U"[ " + kProgramName + U" ]";
    return left + std::u32string(kTitleWidth - left.size() - right.size(), U' ') + right;
}

}  // namespace

EditorScreen::EditorScreen(forms::Kit& k)
    : kit(k),
      Form1(k.create_form("Form1", kRed, kBlack)),
      Bezeichnung4(coloured(Form1.add<forms::Label>(nullptr, "Bezeichnung4", 0, Rect{1, 0, 78, 1}),
                            kRed, kLightRed)),
      Bezeichnung5(coloured(Form1.add<forms::Label>(nullptr, "Bezeichnung5", 0, Rect{24, 0, 33, 1}),
                            kRed, kYellow)) {
    Bezeichnung4.set_caption(title(U"[ version " + kVersion + U" ]"));
    Bezeichnung5.set_caption(U" ");

    // Tab order: each panel's item buttons and name box, then "C" of soldier 0, the eight
    // "S" buttons and the other "C" buttons.
    int tab = 0;
    for (int i = 0; i < kSoldiers; ++i) {
        auto& frame =
            coloured(Form1.add<forms::Frame>(nullptr, "Rahmen1", i, Rect{0, 1 + 6 * i, 77, 6}),
                     kGreen, kBlack);
        Rahmen1[i] = &frame;
        for (int s = 0; s < kSlots; ++s) {
            int k = kSlots * i + s;
            Befehl1[k] = &coloured(Form1.add<forms::CommandButton>(&frame, "Befehl1", k,
                                                                   Rect{kSlotColumn[s], 0, 6, 3}),
                                   kGreen, kBlack, tab++);
        }
        Bezeichnung7[i] = &coloured(
            Form1.add<forms::Label>(&frame, "Bezeichnung7", i, Rect{kCamouflageColumn, 0, 1, 3}),
            kLightGreen, kBlack);
        Bezeichnung7[i]->set_caption(U"C");
        Bezeichnung2[i] = &coloured(
            Form1.add<forms::Label>(&frame, "Bezeichnung2", i, Rect{0, 3, 6, 1}), kGreen, kBlack);
        Bezeichnung2[i]->set_caption(U"Name:");
        Text1[i] = &coloured(Form1.add<forms::TextBox>(&frame, "Text1", i, Rect{6, 3, 6, 1}),
                             kGreen, kBlack, tab++);
        Text1[i]->set_text(U"-----");
        for (int a = 0; a < kAttributes; ++a) {
            int k = kAttributes * i + a;
            Bezeichnung1[k] = &coloured(
                Form1.add<forms::Label>(&frame, "Bezeichnung1", k, Rect{69 - 7 * a, 3, 6, 1}),
                kGreen, kLightGreen);
            Bezeichnung1[k]->set_caption(U"1----1");
        }
    }
    for (int i = 0; i < kSoldiers; ++i) {
        Befehl3[i] = &coloured(
            Form1.add<forms::CommandButton>(nullptr, "Befehl3", i, Rect{77, 1 + 6 * i, 3, 3}),
            i == 0 ? kRed : kGreen, kBlack, tab + 1 + i);
        Befehl3[i]->set_caption(U"S");
        Befehl2[i] = &coloured(
            Form1.add<forms::CommandButton>(nullptr, "Befehl2", i, Rect{77, 4 + 6 * i, 3, 3}),
            kGreen, kBlack, i == 0 ? tab : tab + kSoldiers + i);
        Befehl2[i]->set_caption(U"C");
    }

    Bezeichnung3[0] = &coloured(
        Form1.add<forms::Label>(nullptr, "Bezeichnung3", 0, Rect{1, 49, 27, 1}), kRed, kLightRed);
    Bezeichnung3[0]->set_caption(U"[--------- MENUE ---------]");
    Bezeichnung6 = &coloured(
        Form1.add<forms::Label>(nullptr, "Bezeichnung6", 0, Rect{29, 49, 22, 1}), kRed, kLightRed);
    Bezeichnung6->set_caption(U"[-- 720.896 $ CASH --]");
    Bezeichnung3[1] = &coloured(
        Form1.add<forms::Label>(nullptr, "Bezeichnung3", 1, Rect{52, 49, 27, 1}), kRed, kLightRed);
    Bezeichnung3[1]->set_caption(U"[-------- EXPLAIN --------]");

    for (auto* nav : Bezeichnung3)
        nav->on_click = [this](int n) {
            if (n == 1) {
                if (on_explain) on_explain();
            } else if (on_menu) {
                on_menu();
            }
        };
}

void EditorScreen::connect_edits() {
    for (auto* button : Befehl1) {
        button->on_click = [this](int k) {
            editing::click_item(*team_, k);
            show_item(k);
        };
        button->on_key_down = [this](int k, int key_code, int) {
            if (editing::item_key_down(*team_, k, key_code)) show_item(k);
        };
    }
    for (auto* label : Bezeichnung1) {
        label->on_click = [this](int k) {
            editing::click_point(*team_, k);
            show_point(k);
        };
        label->on_double_click = [this](int k) {
            editing::double_click_point(*team_, k);
            show_point(k);
        };
    }
    for (auto* label : Bezeichnung2) {
        label->on_click = [this](int i) {
            editing::max_points(*team_, i);
            show_points(i);
        };
    }
    for (auto* field : Bezeichnung7) {
        field->on_click = [this](int i) {
            editing::toggle_camouflage(*team_, i);
            show_camouflage(i);
        };
    }
    Bezeichnung6->on_click = [this](int) {
        editing::toggle_cash_bonus(*team_);
        show_cash();
    };
    for (auto* button : Befehl3) {
        button->on_click = [this](int i) {
            editing::click_source(*team_, i);
            show_sources();
        };
    }
    for (auto* button : Befehl2) {
        button->on_click = [this](int d) {
            if (!editing::copy_onto(*team_, d)) return;
            show_items(d);
            show_camouflage(d);
            show_points(d);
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
    show_cash();
    show_sources();
    Bezeichnung5.set_caption(team.day_line);
    for (int i = 0; i < kSoldiers; ++i) {
        Text1[i]->set_text(team.names[i]);
        Rahmen1[i]->set_enabled(team.present[i]);
        Befehl3[i]->set_enabled(team.present[i]);
        Befehl2[i]->set_enabled(team.present[i]);
        show_camouflage(i);
        show_points(i);
        show_items(i);
    }
}

void EditorScreen::show_item(int k) {
    Befehl1[k]->set_caption(ascii(model::item_caption(team_->ItemValue[k])));
    Befehl1[k]->set_back_colour(team_->lost[k] ? kRed : kGreen);
    // A new vest may have changed the marks of the pockets beside it.
    if (k % kSlots == model::kVestSlot)
        for (int p = 1; p <= static_cast<int>(model::kPocketCount); ++p)
            Befehl1[k + p]->set_back_colour(team_->lost[k + p] ? kRed : kGreen);
}

void EditorScreen::show_items(int soldier) {
    for (int s = 0; s < kSlots; ++s) show_item(kSlots * soldier + s);
}

void EditorScreen::show_point(int k) {
    Bezeichnung1[k]->set_caption(model::number_text(team_->PointValue[k]));
}

void EditorScreen::show_points(int soldier) {
    for (int a = 0; a < kAttributes; ++a) show_point(kAttributes * soldier + a);
}

void EditorScreen::show_camouflage(int soldier) {
    Bezeichnung7[soldier]->set_back_colour(team_->camouflaged[soldier] ? kRed : kLightGreen);
}

void EditorScreen::show_sources() {
    for (int i = 0; i < kSoldiers; ++i) Befehl3[i]->set_back_colour(source_colour(*team_, i));
}

void EditorScreen::show_cash() {
    Bezeichnung6->set_fore_colour(team_->cash_bonus ? kYellow : kLightRed);
}

void EditorScreen::show_file_name(const std::u32string& name) {
    // A name too long for the title's end keeps its start and shows ".." for the rest.
    constexpr std::size_t room = kTitleRightEnd - 4;
    std::u32string shown = name.size() <= room ? name : name.substr(0, room - 2) + U"..";
    Bezeichnung4.set_caption(title(U"[ " + shown + U" ]"));
}

void EditorScreen::read_names(model::Team& team) const {
    for (int i = 0; i < kSoldiers; ++i) team.names[i] = Text1[i]->text();
}

}  // namespace ironmarch::screens
