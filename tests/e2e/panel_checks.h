// What the editing tests read from a soldier's panel on the editor screen (captions, colours,
// the focus), waiting for the screen to settle, and the clicks they send to its controls.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "editor_session.h"

namespace ironmarch::e2e {

// What a soldier's panel shows.
struct PanelView {
    std::array<std::string_view, 12> items;  // the item captions
    std::string_view pockets;                // the five pocket marks: L lost (red), k kept
    std::array<int, 9> points;               // expert class first
    bool camouflaged;
    std::string_view name;  // the name box's six cells
};
std::string item_caption(const PtyTerminal& t, int soldier, int slot);

// A point label's six cells: the value with a blank before it, blanks after.
std::string point_text(int value);
std::string panel_mismatch(const PtyTerminal& t, int i, const PanelView& v);

// Waits until mismatch() reports nothing; otherwise fails with its last report and the screen.
::testing::AssertionResult settles(PtyTerminal& t, const std::function<std::string()>& mismatch);
::testing::AssertionResult shows(PtyTerminal& t, int soldier, const PanelView& v);
::testing::AssertionResult item_shows(PtyTerminal& t, int soldier, int slot,
                                      std::string_view caption);
::testing::AssertionResult point_shows(PtyTerminal& t, int soldier, int attribute, int value);
::testing::AssertionResult camouflage_shows(PtyTerminal& t, int soldier, bool on);

// The focus: the one pair of markers on the screen stands at col and col + width - 1 of row.
std::string focus_mismatch(const PtyTerminal& t, int col, int row, int width);
::testing::AssertionResult item_focused(PtyTerminal& t, int soldier, int slot);
::testing::AssertionResult source_focused(PtyTerminal& t, int soldier);
::testing::AssertionResult copy_focused(PtyTerminal& t, int soldier);

// A name box has the focus: the terminal's cursor stands in it and no button shows markers.
::testing::AssertionResult name_box_focused(PtyTerminal& t, int soldier);

// The "S" buttons: the source's in its mode colour, the other seven green.
::testing::AssertionResult sources_show(PtyTerminal& t, int source, int pc_colour);

// Mouse clicks on the controls of soldier i's panel. The session waits for each click's effect
// before it sends the next, so that a failure points at the click that went wrong.
void click_slot(PtyTerminal& t, int soldier, int slot);
void click_point(PtyTerminal& t, int soldier, int attribute);
void double_click_point(PtyTerminal& t, int soldier, int attribute);
void click_name_label(PtyTerminal& t, int soldier);
void click_name_box(PtyTerminal& t, int soldier, int offset);
void click_camouflage(PtyTerminal& t, int soldier);
void click_source(PtyTerminal& t, int soldier);
void click_copy(PtyTerminal& t, int soldier);

// Rows 0 to 48: the panels with their "S" and "C" buttons, everything but the bottom row.
Snapshot panels(const PtyTerminal& t);

}  // namespace ironmarch::e2e
