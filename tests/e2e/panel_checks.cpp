/*
 * Compares cells of the terminal's screen with what a soldier's panel is expected to show, and
 * turns soldier, slot and attribute numbers into mouse positions using the same layout constants.
 * The comparisons are functions that return a text of differences, empty when the screen agrees.
 * settles() calls such a function again and again until the text is empty or the wait gives up, so
 * a screen that is still being redrawn doesn't fail a check. panel_mismatch() and focus_mismatch()
 * look at the screen once, without waiting. Soldiers, slots and attributes are numbered from 0.
 */
#include "panel_checks.h"

#include <sstream>
#include <string>

namespace ironmarch::e2e {

using namespace editor_screen;

// The slot's first column is skipped because the left focus marker stands there. The caption
// therefore reads the same with and without the focus.
std::string item_caption(const PtyTerminal& t, int soldier, int slot) {
    return t.text_at_utf8(kSlotCol[static_cast<std::size_t>(slot)] + 1, caption_row(soldier), 4);
}

// A point label's six cells: the value with a blank before it, blanks after.
std::string point_text(int value) {
    std::string text = std::string(" ").append(std::to_string(value));
    // Pads a short text and cuts a long one. In six cells, 7 becomes a blank, the digit and four
    // blanks. Since callers compare the full width, a digit left over from a longer earlier value
    // counts as a difference.
    text.resize(kPointWidth, ' ');
    return text;
}

std::string panel_mismatch(const PtyTerminal& t, int i, const PanelView& v) {
    // Differences are gathered instead of stopping at the first, so one failure report describes
    // the whole panel.
    std::ostringstream out;
    const int green = palette(pc::kGreen);
    const int red = palette(pc::kRed);
    for (int s = 0; s < 12; ++s) {
        const std::string caption = item_caption(t, i, s);
        if (caption != v.items[static_cast<std::size_t>(s)])
            out << "slot " << s << " shows \"" << caption << "\", expected \""
                << v.items[static_cast<std::size_t>(s)] << "\"; ";
        // Slots 7 to 11 take marks 0 to 4, so slot 9 reads pockets[2]. The test of s comes first
        // and keeps slots 0 to 6 from indexing below zero; they must be green. The view must hold
        // five marks, as its index isn't checked, and a mark other than L counts as kept.
        const bool lost = s >= 7 && v.pockets[static_cast<std::size_t>(s - 7)] == 'L';
        // The button's blank top row and its caption row carry the back colour.
        const int col = kSlotCol[static_cast<std::size_t>(s)] + 1;
        for (const int row : {panel_top(i) + 1, caption_row(i)})
            if (t.cell(col, row).bg != (lost ? red : green))
                out << "slot " << s << " row " << row << " has back colour " << t.cell(col, row).bg
                    << ", expected " << (lost ? red : green) << "; ";
    }
    for (int a = 0; a < 9; ++a) {
        const std::string shown = t.text_at_utf8(point_col(a), name_row(i), kPointWidth);
        const std::string want = point_text(v.points[static_cast<std::size_t>(a)]);
        if (shown != want)
            out << "point " << a << " shows \"" << shown << "\", expected \"" << want << "\"; ";
    }
    // The normal colour here is light green, not the green of the item buttons.
    const int camouflage = v.camouflaged ? red : palette(pc::kLightGreen);
    if (t.cell(kCamouflageCol, caption_row(i)).bg != camouflage)
        out << "camouflage back colour " << t.cell(kCamouflageCol, caption_row(i)).bg
            << ", expected " << camouflage << "; ";
    // The box is compared over its full width, so the expected name must include the blanks that
    // fill it.
    const std::string name = t.text_at_utf8(kNameBoxCol, name_row(i), kNameBoxWidth);
    if (name != v.name) out << "name box \"" << name << "\", expected \"" << v.name << "\"; ";
    return out.str();
}

// Waits until mismatch() reports nothing; otherwise fails with its last report and the screen.
::testing::AssertionResult settles(PtyTerminal& t, const std::function<std::string()>& mismatch) {
    // Declared outside the lambda so that the report of the last failed look outlives the wait and
    // can go into the failure message.
    std::string why;
    if (t.wait_until([&] { return (why = mismatch()).empty(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why << "\n" << t.screen_dump();
}

::testing::AssertionResult shows(PtyTerminal& t, int soldier, const PanelView& v) {
    // Capturing by reference is enough, because settles() has finished with the function before it
    // returns.
    return settles(t, [&] {
        const std::string why = panel_mismatch(t, soldier, v);
        // An empty report must stay empty. With the soldier's prefix added to it, settles() would
        // never see success.
        return why.empty() ? why : "soldier " + std::to_string(soldier) + ": " + why;
    });
}

::testing::AssertionResult item_shows(PtyTerminal& t, int soldier, int slot,
                                      std::string_view caption) {
    // Looks at the caption alone; the slot's back colour is left to panel_mismatch().
    return settles(t, [&] {
        const std::string shown = item_caption(t, soldier, slot);
        return shown == caption
                   ? std::string()
                   : "soldier " + std::to_string(soldier) + " slot " + std::to_string(slot) +
                         " shows \"" + shown + "\", expected \"" + std::string(caption) + "\"";
    });
}

::testing::AssertionResult point_shows(PtyTerminal& t, int soldier, int attribute, int value) {
    return settles(t, [&] {
        const std::string shown =
            t.text_at_utf8(point_col(attribute), name_row(soldier), kPointWidth);
        // The comparison uses the padded text, while the message gives the plain number.
        return shown == point_text(value)
                   ? std::string()
                   : "soldier " + std::to_string(soldier) + " point " + std::to_string(attribute) +
                         " shows \"" + shown + "\", expected " + std::to_string(value);
    });
}

::testing::AssertionResult camouflage_shows(PtyTerminal& t, int soldier, bool on) {
    return settles(t, [&] {
        const int want = palette(on ? pc::kRed : pc::kLightGreen);
        const int got = t.cell(kCamouflageCol, caption_row(soldier)).bg;
        return got == want ? std::string()
                           : "soldier " + std::to_string(soldier) + " camouflage back colour " +
                                 std::to_string(got) + ", expected " + std::to_string(want);
    });
}

// The focus: the one pair of markers on the screen stands at col and col + width - 1 of row.
std::string focus_mismatch(const PtyTerminal& t, int col, int row, int width) {
    std::ostringstream out;
    int markers = 0;
    // The whole screen is searched, so a left marker that stays behind on another control is
    // reported even when the expected control has its pair.
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (t.cell(c, r).ch == U'►') ++markers;
    if (markers != 1) out << markers << " focus markers; ";
    // The width includes both markers: col 10 with width 6 reads cells 10 and 15.
    if (t.cell(col, row).ch != U'►' || t.cell(col + width - 1, row).ch != U'◄')
        out << "no focus markers at " << col << "," << row << "; ";
    return out.str();
}

::testing::AssertionResult item_focused(PtyTerminal& t, int soldier, int slot) {
    return settles(t, [&] {
        return focus_mismatch(t, kSlotCol[static_cast<std::size_t>(slot)], caption_row(soldier),
                              kSlotWidth);
    });
}
::testing::AssertionResult source_focused(PtyTerminal& t, int soldier) {
    // "S" and "C" share column and width, so the row alone tells this check from copy_focused().
    return settles(
        t, [&] { return focus_mismatch(t, kSourceCol, panel_top(soldier) + 1, kSourceWidth); });
}
::testing::AssertionResult copy_focused(PtyTerminal& t, int soldier) {
    return settles(t,
                   [&] { return focus_mismatch(t, kSourceCol, name_row(soldier), kSourceWidth); });
}
// A name box has the focus: the terminal's cursor stands in it and no button shows markers.
::testing::AssertionResult name_box_focused(PtyTerminal& t, int soldier) {
    // A hidden cursor still has a position, so visibility is tested as well as place. The right
    // edge is exclusive: with a box of six cells, offsets 0 to 5 pass and 6 fails.
    return settles(t, [&] {
        const Position at = t.cursor();
        if (!t.cursor_visible() || at.row != name_row(soldier) || at.col < kNameBoxCol ||
            at.col >= kNameBoxCol + kNameBoxWidth || t.contains("►"))
            return "cursor " + std::string(t.cursor_visible() ? "at " : "hidden at ") +
                   std::to_string(at.col) + "," + std::to_string(at.row) +
                   ", expected in name box " + std::to_string(soldier);
        // Spelled out as a string because the lambda has no declared return type, and its returns
        // must all have the same one.
        return std::string();
    });
}

// The "S" buttons: the source's in its mode colour, the other seven green.
::testing::AssertionResult sources_show(PtyTerminal& t, int source, int pc_colour) {
    return settles(t, [&] {
        std::ostringstream out;
        for (int i = 0; i < 8; ++i) {
            // A source outside 0 to 7, such as -1, matches no button, so all eight are expected
            // green.
            const int want = palette(i == source ? pc_colour : pc::kGreen);
            const int got = t.cell(kSourceCol + 1, panel_top(i)).bg;
            if (got != want)
                out << "\"S\" " << i << " back colour " << got << ", expected " << want << "; ";
        }
        return out.str();
    });
}

// Mouse clicks on the controls of soldier i's panel. The session waits for each click's effect
// before it sends the next, so that a failure points at the click that went wrong.
void click_slot(PtyTerminal& t, int soldier, int slot) {
    // One column right of where item_caption() starts reading, so the click lands on the caption's
    // second cell.
    t.click(kSlotCol[static_cast<std::size_t>(slot)] + 2, caption_row(soldier));
}
void click_point(PtyTerminal& t, int soldier, int attribute) {
    t.click(point_col(attribute) + 2, name_row(soldier));
}
void double_click_point(PtyTerminal& t, int soldier, int attribute) {
    t.double_click(point_col(attribute) + 2, name_row(soldier));
}
void click_name_label(PtyTerminal& t, int soldier) {
    t.click(kNameLabelCol + 2, name_row(soldier));
}
void click_name_box(PtyTerminal& t, int soldier, int offset) {
    // The offset counts from the box's first cell; 0 to kNameBoxWidth - 1 stays inside the box.
    t.click(kNameBoxCol + offset, name_row(soldier));
}
void click_camouflage(PtyTerminal& t, int soldier) {
    // One row below the cell whose back colour the camouflage checks read.
    t.click(kCamouflageCol, caption_row(soldier) + 1);
}
void click_source(PtyTerminal& t, int soldier) {
    t.click(kSourceCol + 1, panel_top(soldier) + 1);
}
void click_copy(PtyTerminal& t, int soldier) {
    // Same column as click_source(), but on the name row, where copy_focused() looks for the
    // markers.
    t.click(kSourceCol + 1, name_row(soldier));
}

// Rows 0 to 48: the panels with their "S" and "C" buttons, everything but the bottom row.
Snapshot panels(const PtyTerminal& t) {
    Snapshot all = snapshot(t);
    // The cells are laid out row after row, so cutting the tail drops whole rows from the bottom.
    // With 80 columns, 49 * 80 = 3920 cells remain. The column count comes from the terminal, so
    // the cut still falls on a row's end at another width.
    all.resize(static_cast<std::size_t>(kBottomRow * t.cols()));
    return all;
}

}  // namespace ironmarch::e2e
