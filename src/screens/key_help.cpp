/*
 * Supplies the key reference texts as plain data: a card as one block of text, a bar as pairs of
 * key and label. The cards go through one helper that lays out their lines, while the bars are
 * returned as they stand. Nothing here handles a key, so a change to a screen's key handler has to
 * be repeated in its card and bar by hand.
 */
#include "screens/key_help.h"

#include <algorithm>
#include <initializer_list>

namespace ironmarch::screens {
namespace {

// The lines joined by carriage returns, each filled up with blanks to the longest.
std::u32string card(std::initializer_list<std::u32string_view> lines) {
    // The longest line must be known before the first is padded, hence two passes. In the explain
    // card the lines are 36, 31 and 28 long, so they gain 0, 5 and 8 blanks.
    std::size_t width = 0;
    for (const auto line : lines) width = std::max(width, line.size());
    std::u32string text;
    for (const auto line : lines) {
        // The return goes between lines, so the text doesn't end with one.
        if (!text.empty()) text += U'\r';
        text += line;
        // An empty line becomes a full row of blanks, 50 in the editor card.
        text.append(width - line.size(), U' ');
    }
    return text;
}

}  // namespace

// FileScreen's on_key acts on F10 and Esc.
std::u32string file_key_card() {
    return card({
        U"Tab Shift-Tab        the next, the previous control",
        U"Arrows               the control beside, in a list",
        U"PgUp PgDn Home End   move in a list",
        U"Enter                open the directory, load",
        U"Enter Space          press the button",
        U"Esc                  back to the team in edit",
        U"F10                  quit",
        U"Shift-arrows         move the view",
        U"?                    these keys",
    });
}

std::u32string editor_key_card() {
    return card({
        U"Tab Shift-Tab  next, previous   Arrows  beside",
        U"Enter Space    click            -       step back",
        U"+              double click     0-9 :   item group",
        U"Ctrl-U         undo             Ctrl-R  redo",
        U"Esc            file screen      F1      explain",
        U"Shift-arrows   move the view    ?       these keys",
        U"",
        U"The points, left to right:",
        U"health, agility, dexterity, wisdom, medical,",
        U"explosives, mechanical, marksmanship, expert class",
    });
}

std::u32string explain_key_card() {
    return card({
        U"Esc Enter Space   back to the editor",
        U"Shift-arrows      move the view",
        U"?                 these keys",
    });
}

std::vector<forms::Form::KeyName> file_key_bar() {
    return {{U"Enter", U"Load "},
            {U"Esc", U"Back "},
            {U"F10", U"Quit "},
            {U"Tab", U"Next "},
            {U"?", U"Keys "}};
}

std::vector<forms::Form::KeyName> editor_key_bar() {
    return {{U"Esc", U"Menue "}, {U"F1", U"Explain "}, {U"^U", U"Undo "}, {U"^R", U"Redo "},
            {U"-", U"Back "},    {U"+", U"Double "},   {U"?", U"Keys "}};
}

std::vector<forms::Form::KeyName> explain_key_bar() {
    return {{U"Esc", U"Back "}, {U"?", U"Keys "}};
}

}  // namespace ironmarch::screens
