#include "edit_save.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "savegen.h"

namespace ironmarch::e2e {
namespace {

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

const Bytes kEmptySlot(12, 0);

}  // namespace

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

}  // namespace ironmarch::e2e
