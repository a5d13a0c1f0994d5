#include "screens/explain_screen.h"

#include <vector>

#include "model/catalogue.h"
#include "screens/colours.h"

namespace ironmarch::screens {

using forms::Rect;

namespace {

// The sample panel, left to right: the index of each item button and its field name.
struct SampleButton {
    int index;
    int column;
    const char32_t* caption;
};
constexpr SampleButton kSampleButtons[] = {
    {12, 0, U"left"}, {1, 6, U"righ"},  {2, 13, U"head"}, {11, 19, U"eyes"},
    {3, 25, U"ears"}, {4, 32, U"body"}, {5, 38, U"vest"}, {6, 45, U"nr.1"},
    {7, 51, U"nr.2"}, {8, 57, U"nr.3"}, {9, 63, U"nr.4"}, {10, 69, U"nr.5"},
};
// Point labels by attribute, right to left as on the editor screen.
constexpr const char32_t* kSamplePoints[] = {U"cla.", U"mar.", U"mec.", U"exp.", U"med.",
                                             U"wis.", U"dex.", U"agi.", U"hea."};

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
      Form3(k.create_form("Form3", kGreen, kBlack)),
      Bezeichnung6(coloured(Form3.add<forms::Label>(nullptr, "Bezeichnung6", 0, Rect{0, 0, 80, 1}),
                            kRed, kYellow)),
      Rahmen1(coloured(Form3.add<forms::Frame>(nullptr, "Rahmen1", 0, Rect{0, 2, 77, 6}), kGreen,
                       kBlack)),
      Bezeichnung2(coloured(Form3.add<forms::Label>(&Rahmen1, "Bezeichnung2", 0, Rect{0, 3, 12, 1}),
                            kGreen, kBlack)),
      Bezeichnung4(coloured(Form3.add<forms::Label>(nullptr, "Bezeichnung4", 0, Rect{32, 3, 1, 3}),
                            kLightGreen, kBlack)),
      Befehl2(coloured(Form3.add<forms::CommandButton>(nullptr, "Befehl2", 0, Rect{2, 47, 24, 3}),
                       kGreen, kBlack, 12)) {
    Bezeichnung6.set_caption(std::u32string(80, U'-'));
    // Focus order: the sample buttons 1 to 11, "ok", then "left", "S" and "C".
    for (const auto& b : kSampleButtons) {
        auto& button = coloured(
            Form3.add<forms::CommandButton>(&Rahmen1, "Befehl1", b.index, Rect{b.column, 0, 6, 3}),
            kGreen, kBlack, b.index == 12 ? 13 : b.index);
        button.set_caption(b.caption);
        Befehl1[b.index] = &button;
    }
    Bezeichnung2.set_caption(U"Name: ------");
    for (int a = 0; a < 9; ++a) {
        Bezeichnung1[a] = &coloured(
            Form3.add<forms::Label>(&Rahmen1, "Bezeichnung1", a, Rect{69 - 7 * a, 3, 6, 1}), kGreen,
            kLightGreen);
        Bezeichnung1[a]->set_caption(kSamplePoints[a]);
    }
    Bezeichnung4.set_caption(U"C");
    const char32_t* sc[] = {U"S", U"C"};
    for (int n = 0; n < 2; ++n) {
        Befehl3[n] = &coloured(
            Form3.add<forms::CommandButton>(nullptr, "Befehl3", n, Rect{77, 2 + 3 * n, 3, 3}),
            kGreen, kBlack, 14 + n);
        Befehl3[n]->set_caption(sc[n]);
    }
    const Rect lists[] = {{1, 9, 26, 38}, {27, 9, 26, 41}, {53, 9, 26, 41}, {54, 35, 24, 14}};
    for (int n = 0; n < 4; ++n) {
        Bezeichnung3[n] = &coloured(Form3.add<forms::Label>(nullptr, "Bezeichnung3", n, lists[n]),
                                    kGreen, n == 3 ? kLightGreen : kBlack);
        Bezeichnung3[n]->set_border(forms::Border::Single);
    }
    // The markers come last, so they are drawn over the lists.
    for (const auto& m : kMarkers) {
        Bezeichnung5[m.index] = &coloured(
            Form3.add<forms::Label>(nullptr, "Bezeichnung5", m.index, Rect{m.col, m.row, 24, 1}),
            kGreen, kYellow);
        Bezeichnung5[m.index]->set_caption(std::u32string(5, U'-') +
                                           static_cast<char32_t>(U'0' + m.digit) +
                                           std::u32string(74, U'-'));
    }
    Befehl2.set_caption(U"ok");
    Befehl2.on_click = [this](int) { kit.hide(Form3); };
}

void ExplainScreen::write_item_lists() {
    auto captions = item_list_captions();
    for (int n = 0; n < 4; ++n) Bezeichnung3[n]->set_caption(captions[n]);
}

void ExplainScreen::show() {
    kit.show(Form3);
    kit.set_focus(Befehl2);
}

}  // namespace ironmarch::screens
