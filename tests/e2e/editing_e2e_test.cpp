// Editing a team end to end: the built editor in the pseudo-terminal, edited by the key bytes
// and SGR mouse reports a terminal sends. Every edit of the editor screen (item buttons by
// mouse and keys, vest pockets, points, camouflage, cash, names, copies, the focus order) is
// checked on the screen, then saved through MENUE and SAVE and compared byte by byte with the
// file the edits must give: the saved game as built below plus the changes written out by hand.
// Also the bytes one edit sends to the terminal.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor_session.h"
#include "savegen.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace editor_screen;
using Bytes = std::vector<std::uint8_t>;

const std::string kFileName = "EDIT.SAV";
// Long enough for the cash bytes at 20720 to 20722.
constexpr std::size_t kFileLength = 24576;
constexpr int kAbsent = 6;

// An item slot as a save writes it: value, count, condition, the mounted item's value, count
// and condition, two zero bytes and four stack conditions.
using SlotBytes = std::array<std::uint8_t, 12>;

// The saved form of every item the fixture holds, from the catalogue's save defaults: firearms
// with their scope (66) or silencer (91) mounted, stacks with a full condition per extra piece,
// 99 as the count of items without a figure of their own and of a value without an entry.
constexpr SlotBytes kSavedSlots[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},             // empty
    {1, 6, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},           // 38er
    {3, 15, 100, 91, 1, 100, 0, 0, 0, 0, 0, 0},       // 9mm, silencer
    {4, 10, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},       // .357, scope
    {9, 6, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},        // 12gR, scope
    {10, 20, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},      // m14R, scope
    {15, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // knif
    {16, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // Cknf
    {17, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // mine
    {24, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100},  // stGr, 4 extra
    {28, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100},  // gren, 4 extra
    {35, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // helm
    {36, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // tHel
    {37, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // kHel
    {38, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // tkHl
    {39, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // sunG
    {40, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // gasM
    {42, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // radi
    {43, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // eEar
    {45, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // kVst
    {46, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // TKvs
    {47, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // spSh
    {48, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // tspS
    {50, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // 2Vst
    {51, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // 3Vst
    {52, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // 4Vst
    {53, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // 5Vst
    {54, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // ..38
    {55, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // ..45
    {56, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // ..9m
    {57, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // ..3M
    {59, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // ..12
    {64, 2, 100, 0, 0, 0, 0, 0, 100, 0, 0, 0},        // deto, 1 extra
    {65, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100},  // cant, 4 extra
    {66, 2, 100, 0, 0, 0, 0, 0, 100, 0, 0, 0},        // sScp, 1 extra
    {73, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0},      // faKt, 2 extra
    {84, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0},      // jar, 2 extra
    {85, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0},      // rag, 2 extra
    {91, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0},      // sile, 2 extra
    {92, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // bra
    {93, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},          // rock
    {94, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},         // aDot
    {121, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},        // micr
    {200, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},        // no catalogue entry
};

const SlotBytes& saved_slot(std::uint8_t value) {
    for (const SlotBytes& slot : kSavedSlots)
        if (slot[0] == value) return slot;
    throw std::logic_error("no saved form for item value " + std::to_string(value));
}

// A present soldier of the fixture, stored as a save writes him, so that a save without edits
// gives the same bytes again (except where a loaded lost mark empties a pocket).
struct SoldierBytes {
    std::string_view name;  // six characters, first upper, others lower, blanks after
    std::array<std::uint8_t, 12> items;
    std::array<std::uint8_t, 9> points;  // expert class first, health last
    std::uint8_t camouflage;             // 255 or 0
};

// Soldier 6 is absent; soldier 2's vest 3Vst loses pockets 4 and 5 at loading, both holding
// an item.
const std::array<SoldierBytes, 8> kTeam = {{
    {"Brann ",
     {121, 17, 35, 39, 42, 45, 53, 4, 200, 28, 73, 15},
     {9, 100, 50, 40, 30, 20, 10, 5, 80},
     255},
    {"Cato  ",
     {16, 3, 36, 40, 43, 46, 53, 91, 64, 24, 65, 10},
     {2, 60, 61, 62, 63, 64, 65, 66, 70},
     0},
    {"Dagny ",
     {1, 54, 37, 0, 0, 47, 51, 55, 56, 57, 59, 94},
     {4, 30, 31, 32, 33, 34, 35, 36, 90},
     0},
    {"Egil  ", {15, 16, 38, 40, 43, 48, 0, 0, 0, 0, 0, 0}, {5, 11, 12, 13, 14, 15, 16, 17, 45}, 0},
    {"Freya ",
     {4, 0, 0, 39, 0, 45, 52, 54, 55, 56, 57, 0},
     {6, 40, 85, 95, 100, 50, 50, 50, 75},
     0},
    {"Gunnar",
     {9, 66, 38, 40, 43, 48, 52, 84, 85, 92, 93, 0},
     {7, 77, 78, 79, 80, 81, 82, 83, 99},
     255},
    {"", {}, {}, 0},
    {"Hild  ", {3, 0, 36, 39, 42, 46, 50, 1, 15, 0, 0, 0}, {8, 21, 22, 23, 24, 25, 26, 27, 60}, 0},
}};

// Every byte the editor does not write holds a non-zero pattern, so a stray write shows.
std::uint8_t pattern(std::size_t offset) {
    return static_cast<std::uint8_t>(0x21 + (offset * 29) % 0xD5);
}

Bytes fixture_bytes() {
    savegen::SaveBuilder b = savegen::SaveBuilder::zeros(kFileLength);
    for (std::size_t k = 0; k < kFileLength; ++k) b.byte(k, pattern(k));
    b.day(12).header_text("Editing drill");
    for (std::size_t i = 0; i < kTeam.size(); ++i) {
        const std::size_t r = 28 + 512 * i;
        const SoldierBytes& s = kTeam[i];
        if (s.name.empty()) {
            // Absent: the first name byte 0. A pistol in the left hand that a click would step.
            b.byte(r + 366, 0).byte(r, 4);
            continue;
        }
        for (std::size_t c = 0; c < 6; ++c)
            b.byte(r + 366 + c, static_cast<std::uint8_t>(s.name[c]));
        for (std::size_t a = 0; a < 8; ++a) b.byte(r + 402 - a, s.points[a]);
        b.byte(r + 387, s.points[8]).byte(r + 388, s.points[8]).byte(r + 389, 0).byte(r + 394, 100);
        b.byte(r + 433, s.camouflage);
        for (std::size_t slot = 0; slot < 12; ++slot) {
            const SlotBytes& saved = saved_slot(s.items[slot]);
            for (std::size_t k = 0; k < 12; ++k) b.byte(r + 12 * slot + k, saved[k]);
        }
    }
    return b.bytes();
}

// What the scripted session below must change in the file, offset by offset. Soldier i's
// record starts at 28 + 512 i; in it the slots at 12 s, the name at 366, health at 387 and 388,
// agility to expert class at 395 to 402, camouflage at 433.
struct Change {
    std::size_t offset;
    Bytes bytes;
};

const Bytes kEmptySlot(12, 0);

std::vector<Change> expected_changes() {
    return {
        // Soldier 0 (record 28): left hand micr -> empty, right hand mine -> sBmb, pocket 2's
        // unknown 200 -> empty; marksmanship 100 -> 0, expert class 9 -> 1; camouflage off.
        {28, kEmptySlot},
        {40, {20, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {124, kEmptySlot},
        {429, {0, 1}},
        {461, {0}},
        // Soldier 1 (540): vest 2Vst, so pockets 3 to 5 (E-si, cant, m14R) are written empty;
        // health and agility to expert class of soldier 5 by the points-only copy.
        {612, {50, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {648, Bytes(36, 0)},
        {927, {99, 99}},
        {935, {83, 82, 81, 80, 79, 78, 77, 7}},
        // Soldier 2 (1052): left hand +12R, right hand bJrn; vest 4Vst, which keeps pocket 4
        // (its ..12 stays as stored) and still loses pocket 5 (aDot written empty); the name
        // typed as "eDagny ".
        {1052, {12, 6, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0}},
        {1064, {110, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1124, {52, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1184, kEmptySlot},
        {1418, to_bytes("Edagny")},
        // Soldier 3 (1564): items, camouflage and points of soldier 0 as they were at the
        // copy; his own pocket marks (all lost: no vest at loading) empty the five pockets.
        {1564, kEmptySlot},
        {1576, {20, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1588, {35, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1600, {39, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1612, {42, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1624, {45, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1636, {53, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1648, Bytes(60, 0)},
        {1951, {80, 80}},
        {1959, {5, 10, 20, 30, 40, 50, 0, 1}},
        {1997, {255}},
        // Soldier 4 (2076): the name typed as "FreDERIKSON "; medical 100 -> 9, explosives
        // 95 -> 100, mechanical 85 -> 95, marksmanship 40 -> 41; camouflage on.
        {2442, to_bytes("Freder")},
        {2474, {9, 100, 95, 41}},
        {2509, {255}},
        // Soldier 7 (3612): items and camouflage of soldier 5 by the items-only copy, pockets
        // 3 to 5 empty by his own marks (2Vst at loading); all points at the maximum.
        {3612, {9, 6, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0}},
        {3624, {66, 2, 100, 0, 0, 0, 0, 0, 100, 0, 0, 0}},
        {3636, {38, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3648, {40, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3660, {43, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3672, {48, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3684, {52, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3696, {84, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0}},
        {3708, {85, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0}},
        {3720, Bytes(36, 0)},
        {3999, {100, 100}},
        {4007, {100, 100, 100, 100, 100, 100, 100, 9}},
        {4045, {255}},
        // The cash bonus: 720896 in the three low bytes; 20723 keeps its byte.
        {20720, {0, 0, 11}},
    };
}

Bytes expected_file(Bytes bytes) {
    for (const Change& change : expected_changes())
        for (std::size_t k = 0; k < change.bytes.size(); ++k)
            bytes.at(change.offset + k) = change.bytes[k];
    return bytes;
}

// What a soldier's panel shows.
struct PanelView {
    std::array<std::string_view, 12> items;  // the item captions
    std::string_view pockets;                // the five pocket marks: L lost (red), k kept
    std::array<int, 9> points;               // expert class first
    bool camouflaged;
    std::string_view name;  // the name box's six cells
};

std::string item_caption(const PtyTerminal& t, int soldier, int slot) {
    return t.text_at_utf8(kSlotCol[static_cast<std::size_t>(slot)] + 1, caption_row(soldier), 4);
}

// A point label's six cells: the value with a blank before it, blanks after.
std::string point_text(int value) {
    std::string text = std::string(" ").append(std::to_string(value));
    text.resize(kPointWidth, ' ');
    return text;
}

std::string panel_mismatch(const PtyTerminal& t, int i, const PanelView& v) {
    std::ostringstream out;
    const int green = palette(pc::kGreen);
    const int red = palette(pc::kRed);
    for (int s = 0; s < 12; ++s) {
        const std::string caption = item_caption(t, i, s);
        if (caption != v.items[static_cast<std::size_t>(s)])
            out << "slot " << s << " shows \"" << caption << "\", expected \""
                << v.items[static_cast<std::size_t>(s)] << "\"; ";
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
    const int camouflage = v.camouflaged ? red : palette(pc::kLightGreen);
    if (t.cell(kCamouflageCol, caption_row(i)).bg != camouflage)
        out << "camouflage back colour " << t.cell(kCamouflageCol, caption_row(i)).bg
            << ", expected " << camouflage << "; ";
    const std::string name = t.text_at_utf8(kNameBoxCol, name_row(i), kNameBoxWidth);
    if (name != v.name) out << "name box \"" << name << "\", expected \"" << v.name << "\"; ";
    return out.str();
}

// Waits until mismatch() reports nothing; otherwise fails with its last report and the screen.
::testing::AssertionResult settles(PtyTerminal& t, const std::function<std::string()>& mismatch) {
    std::string why;
    if (t.wait_until([&] { return (why = mismatch()).empty(); }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why << "\n" << t.screen_dump();
}

::testing::AssertionResult shows(PtyTerminal& t, int soldier, const PanelView& v) {
    return settles(t, [&] {
        const std::string why = panel_mismatch(t, soldier, v);
        return why.empty() ? why : "soldier " + std::to_string(soldier) + ": " + why;
    });
}

::testing::AssertionResult item_shows(PtyTerminal& t, int soldier, int slot,
                                      std::string_view caption) {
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
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            if (t.cell(c, r).ch == U'►') ++markers;
    if (markers != 1) out << markers << " focus markers; ";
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
    return settles(
        t, [&] { return focus_mismatch(t, kSourceCol, panel_top(soldier) + 1, kSourceWidth); });
}
::testing::AssertionResult copy_focused(PtyTerminal& t, int soldier) {
    return settles(t,
                   [&] { return focus_mismatch(t, kSourceCol, name_row(soldier), kSourceWidth); });
}
// A name box has the focus: the terminal's cursor stands in it and no button shows markers.
::testing::AssertionResult name_box_focused(PtyTerminal& t, int soldier) {
    return settles(t, [&] {
        const Position at = t.cursor();
        if (!t.cursor_visible() || at.row != name_row(soldier) || at.col < kNameBoxCol ||
            at.col >= kNameBoxCol + kNameBoxWidth || t.contains("►"))
            return "cursor " + std::string(t.cursor_visible() ? "at " : "hidden at ") +
                   std::to_string(at.col) + "," + std::to_string(at.row) +
                   ", expected in name box " + std::to_string(soldier);
        return std::string();
    });
}

// The "S" buttons: the source's in its mode colour, the other seven green.
::testing::AssertionResult sources_show(PtyTerminal& t, int source, int pc_colour) {
    return settles(t, [&] {
        std::ostringstream out;
        for (int i = 0; i < 8; ++i) {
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
    t.click(kNameBoxCol + offset, name_row(soldier));
}
void click_camouflage(PtyTerminal& t, int soldier) {
    t.click(kCamouflageCol, caption_row(soldier) + 1);
}
void click_source(PtyTerminal& t, int soldier) {
    t.click(kSourceCol + 1, panel_top(soldier) + 1);
}
void click_copy(PtyTerminal& t, int soldier) {
    t.click(kSourceCol + 1, name_row(soldier));
}

// Rows 0 to 48: the panels with their "S" and "C" buttons, everything but the bottom row.
Snapshot panels(const PtyTerminal& t) {
    Snapshot all = snapshot(t);
    all.resize(static_cast<std::size_t>(kBottomRow * t.cols()));
    return all;
}

class EditingE2eTest : public ::testing::Test {
  protected:
    void SetUp() override {
        run.write_save({kFileName, original});
        run.start();
        ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
        ASSERT_NO_FATAL_FAILURE(load(t, {kFileName, original}));
    }

    const Bytes original = fixture_bytes();
    EditorRun run;
    PtyTerminal& t = run.term;
};

// One session that uses every edit, then saves: the screen after each step, the whole file at
// the end. Two single clicks on one label within the double-click time would make a double
// click, so every click on a label follows a press on another control.
TEST_F(EditingE2eTest, EveryEditShowsOnTheScreenAndSavesTheBytesItMustGive) {
    ASSERT_NE(expected_file(original), original);
    // As loaded: soldier 0 camouflaged with an unknown value in pocket 2, soldier 2's 3Vst
    // losing pockets 4 and 5, soldier 3 without a vest losing all five; the first item button
    // has the focus, soldier 0 is the source of copies.
    ASSERT_TRUE(shows(t, 0,
                      {{"micr", "mine", "helm", "sunG", "radi", "kVst", "5Vst", ".357", "-?\?-",
                        "gren", "faKt", "knif"},
                       "kkkkk",
                       {9, 100, 50, 40, 30, 20, 10, 5, 80},
                       true,
                       "Brann "}));
    ASSERT_TRUE(shows(t, 2,
                      {{"38er", "..38", "kHel", " -- ", " -- ", "spSh", "3Vst", "..45", "..9m",
                        "..3M", "..12", "aDot"},
                       "kkkLL",
                       {4, 30, 31, 32, 33, 34, 35, 36, 90},
                       false,
                       "Dagny "}));
    ASSERT_TRUE(shows(t, 3,
                      {{"knif", "Cknf", "tkHl", "gasM", "eEar", "tspS", " -- ", " -- ", " -- ",
                        " -- ", " -- ", " -- "},
                       "LLLLL",
                       {5, 11, 12, 13, 14, 15, 16, 17, 45},
                       false,
                       "Egil  "}));
    ASSERT_TRUE(item_focused(t, 0, 0));
    ASSERT_TRUE(sources_show(t, 0, pc::kRed));

    {
        SCOPED_TRACE("item clicks: a wrap, a skip, an unknown value; point clicks with wraps");
        click_slot(t, 0, 0);  // micr, the last item, wraps to the empty slot
        ASSERT_TRUE(item_shows(t, 0, 0, " -- "));
        click_slot(t, 0, 1);  // mine skips the values 18 and 19
        ASSERT_TRUE(item_shows(t, 0, 1, "sBmb"));
        click_slot(t, 0, 8);  // an unknown value steps to the empty slot
        ASSERT_TRUE(item_shows(t, 0, 8, " -- "));
        click_point(t, 0, 0);  // expert class 9 wraps to 1
        ASSERT_TRUE(point_shows(t, 0, 0, 1));
        click_point(t, 0, 1);  // marksmanship 100 wraps to 0
        ASSERT_TRUE(shows(t, 0,
                          {{" -- ", "sBmb", "helm", "sunG", "radi", "kVst", "5Vst", ".357", " -- ",
                            "gren", "faKt", "knif"},
                           "kkkkk",
                           {1, 0, 50, 40, 30, 20, 10, 5, 80},
                           true,
                           "Brann "}));
        // A press on a point label leaves the focus on the button pressed last.
        EXPECT_TRUE(item_focused(t, 0, 8));
    }
    {
        SCOPED_TRACE("a click and double clicks on points, camouflage on, a long name typed");
        click_point(t, 4, 1);  // 40 -> 41
        ASSERT_TRUE(point_shows(t, 4, 1, 41));
        double_click_point(t, 4, 2);  // 85 -> 95
        ASSERT_TRUE(point_shows(t, 4, 2, 95));
        double_click_point(t, 4, 3);  // 95 -> 100, no further
        ASSERT_TRUE(point_shows(t, 4, 3, 100));
        double_click_point(t, 4, 4);  // 100 wraps to 0 on the click, then 9
        ASSERT_TRUE(point_shows(t, 4, 4, 9));
        click_camouflage(t, 4);
        ASSERT_TRUE(camouflage_shows(t, 4, true));
        // Into the name box before its last blank, two characters deleted, eight typed.
        click_name_box(t, 4, 5);
        ASSERT_TRUE(name_box_focused(t, 4));
        t.press(Key::kBackspace);
        t.press(Key::kBackspace);
        t.send("DERIKSON");
        t.press(Key::kHome);
        ASSERT_TRUE(shows(t, 4,
                          {{".357", " -- ", " -- ", "sunG", " -- ", "kVst", "4Vst", "..38", "..45",
                            "..9m", "..3M", " -- "},
                           "kkkkL",
                           {6, 41, 95, 100, 9, 50, 50, 50, 75},
                           true,
                           "FreDER"}));
        EXPECT_EQ(t.cursor(), (Position{kNameBoxCol, name_row(4)}));
    }
    {
        SCOPED_TRACE("vest clicks and the digit 5: pockets lost and kept");
        click_slot(t, 1, 6);  // 5Vst wraps to no vest: all five pockets lost
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", " -- ", "sile", "deto",
                            "stGr", "cant", "m14R"},
                           "LLLLL",
                           {2, 60, 61, 62, 63, 64, 65, 66, 70},
                           false,
                           "Cato  "}));
        click_slot(t, 1, 6);  // ulVs has no pockets either
        ASSERT_TRUE(item_shows(t, 1, 6, "ulVs"));
        t.send("5");  // the focused vest jumps to 2Vst: pockets 1 and 2 kept again
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", "2Vst", "sile", "deto",
                            "stGr", "cant", "m14R"},
                           "kkLLL",
                           {2, 60, 61, 62, 63, 64, 65, 66, 70},
                           false,
                           "Cato  "}));
        click_slot(t, 1, 9);  // a lost pocket steps its item and stays lost
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", "2Vst", "sile", "deto",
                            "E-si", "cant", "m14R"},
                           "kkLLL",
                           {2, 60, 61, 62, 63, 64, 65, 66, 70},
                           false,
                           "Cato  "}));
    }
    {
        SCOPED_TRACE("keys on item buttons, Tab into the next button and into the name box");
        struct KeyStep {
            std::string_view bytes;
            int slot;  // the focused button
            std::string_view caption;
        };
        // The click focuses the button; "x" is no jump key, so Space steps on from m14R.
        click_slot(t, 2, 0);
        for (const KeyStep& step : std::initializer_list<KeyStep>{{"", 0, "45er"},
                                                                  {"1", 0, "m14R"},
                                                                  {"x ", 0, "m16R"},
                                                                  {keys::kEnter, 0, "+12R"},
                                                                  {keys::kTab, 1, "..38"},
                                                                  {":", 1, "bJrn"}}) {
            SCOPED_TRACE(std::string(step.bytes));
            if (!step.bytes.empty()) t.send(step.bytes);
            ASSERT_TRUE(item_shows(t, 2, step.slot, step.caption));
            ASSERT_TRUE(item_focused(t, 2, step.slot));
        }
        click_slot(t, 2, 6);  // 3Vst -> 4Vst keeps pocket 4
        ASSERT_TRUE(item_shows(t, 2, 6, "4Vst"));
        for (int k = 0; k < 6; ++k) t.press(Key::kTab);  // the five pockets, then the name box
        ASSERT_TRUE(name_box_focused(t, 2));
        t.send("e");
        ASSERT_TRUE(shows(t, 2,
                          {{"+12R", "bJrn", "kHel", " -- ", " -- ", "spSh", "4Vst", "..45", "..9m",
                            "..3M", "..12", "aDot"},
                           "kkkkL",
                           {4, 30, 31, 32, 33, 34, 35, 36, 90},
                           false,
                           "eDagny"}));
    }
    {
        SCOPED_TRACE("a copy of items and points from soldier 0, the source since loading");
        PanelView soldier0 = {{" -- ", "sBmb", "helm", "sunG", "radi", "kVst", "5Vst", ".357",
                               " -- ", "gren", "faKt", "knif"},
                              "kkkkk",
                              {1, 0, 50, 40, 30, 20, 10, 5, 80},
                              true,
                              "Brann "};
        click_copy(t, 3);
        // Soldier 3 keeps his name and his lost pockets; the source does not change.
        ASSERT_TRUE(shows(t, 3,
                          {{" -- ", "sBmb", "helm", "sunG", "radi", "kVst", "5Vst", ".357", " -- ",
                            "gren", "faKt", "knif"},
                           "LLLLL",
                           {1, 0, 50, 40, 30, 20, 10, 5, 80},
                           true,
                           "Egil  "}));
        EXPECT_TRUE(shows(t, 0, soldier0));
        click_camouflage(t, 0);  // off on the source; the copy keeps it on
        soldier0.camouflaged = false;
        ASSERT_TRUE(shows(t, 0, soldier0));
        EXPECT_TRUE(camouflage_shows(t, 3, true));
    }
    {
        SCOPED_TRACE("\"Name:\", then a copy of items only from soldier 5");
        click_name_label(t, 7);
        ASSERT_TRUE(shows(t, 7,
                          {{"9mm ", " -- ", "tHel", "sunG", "radi", "TKvs", "2Vst", "38er", "knif",
                            " -- ", " -- ", " -- "},
                           "kkLLL",
                           {9, 100, 100, 100, 100, 100, 100, 100, 100},
                           false,
                           "Hild  "}));
        click_source(t, 5);
        ASSERT_TRUE(sources_show(t, 5, pc::kRed));
        click_source(t, 5);
        ASSERT_TRUE(sources_show(t, 5, pc::kMagenta));
        click_copy(t, 7);  // items and camouflage; points, name and pocket marks stay
        ASSERT_TRUE(shows(t, 7,
                          {{"12gR", "sScp", "tkHl", "gasM", "eEar", "tspS", "4Vst", "jar ", "rag ",
                            "bra ", "rock", " -- "},
                           "kkLLL",
                           {9, 100, 100, 100, 100, 100, 100, 100, 100},
                           true,
                           "Hild  "}));
    }
    {
        SCOPED_TRACE("the focus order by Tab and Shift-Tab, Enter on an \"S\" button");
        click_name_box(t, 5, 1);
        ASSERT_TRUE(name_box_focused(t, 5));
        t.press(Key::kTab);  // soldier 6's panel is skipped
        ASSERT_TRUE(item_focused(t, 7, 0));
        click_name_box(t, 7, 1);
        ASSERT_TRUE(name_box_focused(t, 7));
        t.press(Key::kTab);  // after the last panel: "C" of soldier 0
        ASSERT_TRUE(copy_focused(t, 0));
        t.press(Key::kShiftTab);
        ASSERT_TRUE(name_box_focused(t, 7));
        t.press(Key::kTab);
        ASSERT_TRUE(copy_focused(t, 0));
        for (int k = 0; k < 6; ++k) t.press(Key::kTab);  // "S" 0 to 5
        ASSERT_TRUE(source_focused(t, 5));
        t.press(Key::kTab);  // soldier 6's "S" is skipped
        ASSERT_TRUE(source_focused(t, 7));
        t.press(Key::kShiftTab);
        ASSERT_TRUE(source_focused(t, 5));
        t.send(keys::kEnter);
        ASSERT_TRUE(sources_show(t, 5, pc::kBrown));
    }
    {
        SCOPED_TRACE("a copy of points only from soldier 5");
        click_copy(t, 1);
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", "2Vst", "sile", "deto",
                            "E-si", "cant", "m14R"},
                           "kkLLL",
                           {7, 77, 78, 79, 80, 81, 82, 83, 99},
                           false,
                           "Cato  "}));
    }
    {
        SCOPED_TRACE("\"C\" on the source itself and every control of the absent soldier");
        // A press on "C" of soldier 5 released elsewhere only moves the focus there.
        t.mouse_press(kSourceCol + 1, name_row(5));
        t.mouse_release(40, 0);
        ASSERT_TRUE(copy_focused(t, 5));
        const Snapshot before = panels(t);
        const std::vector<std::pair<const char*, std::function<void()>>> clicks = {
            {"\"C\" of the source", [&] { click_copy(t, 5); }},
            {"left hand", [&] { click_slot(t, kAbsent, 0); }},
            {"vest", [&] { click_slot(t, kAbsent, 6); }},
            {"expert class", [&] { click_point(t, kAbsent, 0); }},
            {"health", [&] { double_click_point(t, kAbsent, 8); }},
            {"\"Name:\"", [&] { click_name_label(t, kAbsent); }},
            {"name box", [&] { click_name_box(t, kAbsent, 1); }},
            {"camouflage", [&] { click_camouflage(t, kAbsent); }},
            {"\"S\"", [&] { click_source(t, kAbsent); }},
            {"\"C\"", [&] { click_copy(t, kAbsent); }},
        };
        // Each click is followed by a key that moves the focus, from "C" of soldier 5 to that
        // of soldier 7 and back: once it shows, the editor has handled the click.
        bool there = false;
        for (const auto& [what, click] : clicks) {
            SCOPED_TRACE(what);
            click();
            t.press(there ? Key::kShiftTab : Key::kTab);
            there = !there;
            ASSERT_TRUE(copy_focused(t, there ? 7 : 5));
        }
        ASSERT_FALSE(there);
        EXPECT_EQ(snapshot_diff(before, panels(t), t.cols()), "");
    }
    t.click(kCashCol + 4, kBottomRow);
    ASSERT_TRUE(settles(t, [&] {
        return t.cell(kCashCol + 4, kBottomRow).fg == palette(pc::kYellow)
                   ? ""
                   : "the cash bonus is off";
    }));

    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    EXPECT_EQ(name_label(t), from_utf8(kFileName));
    t.click(9, file_screen::kSaveCaptionRow);
    ASSERT_TRUE(t.wait_until([&] { return save_caption(t) == kSaveCaptionSave; }))
        << t.screen_dump();
    EXPECT_EQ(byte_diff(to_bytes(run.dir.read_file(kFileName)), expected_file(original)), "");
}

// Quick clicks that reach the editor together, in one read or in writes back to back (a fast
// hand over a slow link), each count.
TEST_F(EditingE2eTest, ClicksArrivingTogetherAllCount) {
    std::string ten;
    for (int k = 0; k < 10; ++k)
        ten += sgr_mouse(MouseButton::kLeft, kSlotCol[9] + 2, caption_row(0), true) +
               sgr_mouse(MouseButton::kLeft, kSlotCol[9] + 2, caption_row(0), false);
    t.send(ten);  // gren: 29 to 34, then the ammunition from 54
    ASSERT_TRUE(item_shows(t, 0, 9, "..3M"));
    for (int k = 0; k < 12; ++k) click_slot(t, 0, 10);  // faKt: 74 to 85
    ASSERT_TRUE(item_shows(t, 0, 10, "rag "));
    // Twelve clicks on two point labels, alternating so that none makes a double click.
    for (int k = 0; k < 6; ++k) {
        click_point(t, 1, 2);
        click_point(t, 1, 3);
    }
    ASSERT_TRUE(point_shows(t, 1, 2, 67));
    ASSERT_TRUE(point_shows(t, 1, 3, 68));
}

// After a continue (the editor sets the terminal's modes and the whole screen again) the mouse
// and the keys work as before. The editor runs as a session leader here, so no shell could
// resume it and the stop itself is discarded: only the continue is seen.
TEST_F(EditingE2eTest, ClicksWorkAfterAContinue) {
    t.send_signal(SIGTSTP);
    t.mark();
    t.send_signal(SIGCONT);
    // The continue is handled once the whole screen has been written again.
    ASSERT_TRUE(t.wait_until([&] { return t.bytes_since_mark() > 5000; })) << t.bytes_since_mark();
    ASSERT_TRUE(t.mouse_reporting() && t.altscreen());
    ASSERT_TRUE(item_shows(t, 0, 9, "gren"));
    click_slot(t, 0, 9);
    ASSERT_TRUE(item_shows(t, 0, 9, "mCoc"));
    t.send("5");  // the clicked button has the focus
    ASSERT_TRUE(item_shows(t, 0, 9, "..38"));
}

// Inside tmux or screen the terminal description asks for the older mouse encoding, three
// bytes after ESC [ M; clicks, double clicks and clicks arriving together work the same.
TEST(EditingE2eOlderMouseTest, ClicksInTheOlderEncodingEditAsWell) {
    const Bytes original = fixture_bytes();
    EditorRun run;
    PtyTerminal& t = run.term;
    run.write_save({kFileName, original});
    StartOptions options;
    options.env = {{"TERM", "tmux-256color"}};
    run.start(options);
    ASSERT_TRUE(t.wait_until([&] { return file_screen_ready(t); })) << t.screen_dump();
    ASSERT_NO_FATAL_FAILURE(load(t, {kFileName, original}));
    std::string ten;
    for (int k = 0; k < 10; ++k)
        ten += "\x1b[M" + std::string{' ', char(33 + kSlotCol[9] + 2), char(33 + caption_row(0))} +
               "\x1b[M" + std::string{'#', char(33 + kSlotCol[9] + 2), char(33 + caption_row(0))};
    t.send(ten);  // gren: 29 to 34, then the ammunition from 54
    ASSERT_TRUE(item_shows(t, 0, 9, "..3M"));
    double_click_point(t, 4, 2);  // 85 -> 95
    ASSERT_TRUE(point_shows(t, 4, 2, 95));
    click_camouflage(t, 4);
    ASSERT_TRUE(camouflage_shows(t, 4, true));
}

// After the screen has settled, one edit sends the terminal only what it changes: far less
// than the whole screen.
TEST_F(EditingE2eTest, OneEditSendsOnlyWhatChanged) {
    // With synchronized output each frame ends with its end; a frame's last bytes may come in
    // a read of their own after its cells.
    t.send("\x1b[?2026;2$y");  // the answer of a terminal that has the mode
    const auto frame_read = [&] {
        return t.wait_until([&] { return t.output_since_mark().ends_with("\x1b[?2026l"); },
                            std::chrono::milliseconds(1000));
    };
    // A first click, so that the loaded screen has been read whole before counting.
    t.mark();
    click_slot(t, 0, 2);  // helm -> tHel
    ASSERT_TRUE(item_shows(t, 0, 2, "tHel"));
    ASSERT_TRUE(item_focused(t, 0, 2));
    ASSERT_TRUE(frame_read()) << "the frame of the first click never ended";

    struct Edit {
        const char* what;
        std::function<void()> act;
        std::function<std::string()> done;
        std::size_t limit;
    };
    const std::vector<Edit> edits = {
        {"item_click", [&] { click_slot(t, 1, 0); },  // Cknf -> mine, and the focus moves along
         [&] {
             return item_caption(t, 1, 0) == "mine"
                        ? focus_mismatch(t, kSlotCol[0], caption_row(1), kSlotWidth)
                        : "no mine";
         },
         300},
        {"point_click", [&] { click_point(t, 1, 1); },  // 60 -> 61
         [&] {
             return t.text_at_utf8(point_col(1), name_row(1), kPointWidth) == point_text(61)
                        ? ""
                        : "no 61";
         },
         300},
        {"copy",
         [&] { click_copy(t, 3); },  // soldier 0 onto soldier 3: 12 captions, 9 points, camouflage
         [&] {
             return panel_mismatch(t, 3,
                                   {{"micr", "mine", "tHel", "sunG", "radi", "kVst", "5Vst", ".357",
                                     "-?\?-", "gren", "faKt", "knif"},
                                    "LLLLL",
                                    {9, 100, 50, 40, 30, 20, 10, 5, 80},
                                    true,
                                    "Egil  "});
         },
         1500},
    };
    std::string counts;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        t.mark();
        edit.act();
        ASSERT_TRUE(settles(t, edit.done));
        ASSERT_TRUE(frame_read()) << "the edit's frame never ended";
        const std::size_t bytes = t.bytes_since_mark();
        RecordProperty(std::string("bytes_") + edit.what, std::to_string(bytes));
        counts += std::string(counts.empty() ? "" : ", ") + edit.what + " " + std::to_string(bytes);
        EXPECT_LT(bytes, edit.limit) << "an edit repaints far more than it changes";
    }
    std::cout << "[ bytes    ] " << counts << "\n";
}

}  // namespace
}  // namespace ironmarch::e2e
