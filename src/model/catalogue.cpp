/*
 * Answers what an item value is called, where it fits and what saving writes for it, from one
 * constant table sorted by value. Lookups by value go through one binary search, find_item, and
 * each caller turns a missing row into its own fallback: nothing, a caption, false, zero or a
 * default. Two checks evaluated while compiling guard the table, so a row out of order or with
 * impossible pockets stops the build. Nothing here changes at run time, so calls may come in any
 * order and the views and pointers handed out stay valid for the whole run.
 */
#include "model/catalogue.h"

#include <algorithm>
#include <iterator>

#include "model/format.h"

namespace ironmarch::model {
namespace {

// value, code, display string, slot group, save count, mounted item, extra stack entries,
// pockets
constexpr CatalogueEntry kCatalogue[] = {
    {0, " -- ", "", SlotGroup::Any, 0, 0, 0, 0},
    {1, "38er", "38er - Gun 38    ", SlotGroup::HandsPockets, 6, 0, 0, 0},
    {2, "45er", "45er - Colt 45   ", SlotGroup::HandsPockets, 6, 91, 0, 0},
    {3, "9mm ", "9mm  - 9mm Pistol", SlotGroup::HandsPockets, 15, 91, 0, 0},
    {4, ".357", ".357 - 357 Magnum", SlotGroup::HandsPockets, 10, 66, 0, 0},
    {5, "+45 ", "+45  - Modified 45 ", SlotGroup::HandsPockets, 6, 91, 0, 0},
    {6, "+9mm", "+9mm - Modified 9mm  ", SlotGroup::HandsPockets, 15, 91, 0, 0},
    {7, "+357", "+357 - Modified Magnum", SlotGroup::HandsPockets, 10, 66, 0, 0},
    {8, "12gS", "12gS - 12g Shotgun", SlotGroup::HandsPockets, 6, 0, 0, 0},
    {9, "12gR", "12gR - 12g Rifle ", SlotGroup::HandsPockets, 6, 66, 0, 0},
    {10, "m14R", "m14R - m14 Rifle", SlotGroup::HandsPockets, 20, 66, 0, 0},
    {11, "m16R", "m16R - m16 Rifle", SlotGroup::HandsPockets, 20, 66, 0, 0},
    {12, "+12R", "+12R - Modif. 12g Rifle", SlotGroup::HandsPockets, 6, 66, 0, 0},
    {13, "+14m", "+14m - Modif. m14 Rifle", SlotGroup::HandsPockets, 20, 66, 0, 0},
    {14, "+16m", "+16m - Modif. m16 Rifle", SlotGroup::HandsPockets, 20, 66, 0, 0},
    {15, "knif", "knif - Knife", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {16, "Cknf", "Cknf - Combat knife", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {17, "mine", "mine - Mine", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {20, "sBmb", "sBmb - Smoke bomb", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {21, "E-sb", "E-sb - Eagle smokeball", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {22, "tGas", "tGas - Tear gas", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {23, "E-sc", "E-sc - Eagle screamer", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {24, "stGr", "stGr - Stun grenade", SlotGroup::HandsPockets, 5, 0, 4, 0},
    {25, "E-si", "E-si - Eagle silencer", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {26, "mGas", "mGas - Mustard gas", SlotGroup::HandsPockets, 5, 0, 4, 0},
    {27, "E-dg", "E-dg - Eagle dog", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {28, "gren", "gren - Grenade", SlotGroup::HandsPockets, 5, 0, 4, 0},
    {29, "mCoc", "mCoc - Molotov coctail", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {30, "E-fb", "E-fb - Eagle fearball", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {31, "lExp", "lExp - Live explosives", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {32, "lpEx", "lpEx - Live plastic exp.", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {33, "pExp", "pExp - Plastic expl.", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {34, "expl", "expl - Explosives", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {35, "helm", "helm - Helmet", SlotGroup::Head, 99, 0, 0, 0},
    {36, "tHel", "tHel - Treated helmet", SlotGroup::Head, 99, 0, 0, 0},
    {37, "kHel", "kHel - Kevlar helmet", SlotGroup::Head, 99, 0, 0, 0},
    {38, "tkHl", "tkHl - Tr. kev. helmet", SlotGroup::Head, 99, 0, 0, 0},
    {39, "sunG", "sunG - Sun goggles", SlotGroup::Eyes, 1, 0, 0, 0},
    {40, "gasM", "gasM - Gas mask  ", SlotGroup::Eyes, 99, 0, 0, 0},
    {42, "radi", "radi - Radio     ", SlotGroup::Ears, 99, 0, 0, 0},
    {43, "eEar", "eEar - Extended ear", SlotGroup::Ears, 99, 0, 0, 0},
    {45, "kVst", "kVst - Kevlar Vest", SlotGroup::Body, 99, 0, 0, 0},
    {46, "TKvs", "TKvs - Tr. Kevlar Vest", SlotGroup::Body, 99, 0, 0, 0},
    {47, "spSh", "spSh - Spectra Shield", SlotGroup::Body, 99, 0, 0, 0},
    {48, "tspS", "tspS - Tr. Sp. Shield", SlotGroup::Body, 99, 0, 0, 0},
    {49, "ulVs", "ulVs - Ultra Vest", SlotGroup::Vest, 99, 0, 0, 0},
    {50, "2Vst", "2Vst - Vest 2 pockets", SlotGroup::Vest, 99, 0, 0, 2},
    {51, "3Vst", "3Vst - Vest 3 pockets", SlotGroup::Vest, 99, 0, 0, 3},
    {52, "4Vst", "4Vst - Vest 4 pockets", SlotGroup::Vest, 99, 0, 0, 4},
    {53, "5Vst", "5Vst - Vest 5 pockets", SlotGroup::Vest, 99, 0, 0, 5},
    {54, "..38", "..38 - Ammo .38   ", SlotGroup::HandsPockets, 5, 0, 0, 0},
    {55, "..45", "..45 - Ammo .45   ", SlotGroup::HandsPockets, 5, 0, 0, 0},
    {56, "..9m", "..9m - Ammo 9mm  ", SlotGroup::HandsPockets, 5, 0, 0, 0},
    {57, "..3M", "..3M - Ammo .357  ", SlotGroup::HandsPockets, 5, 0, 0, 0},
    {59, "..12", "..12 - Ammo 12g  ", SlotGroup::HandsPockets, 5, 0, 0, 0},
    {60, "..14", "..14 - Ammo 14m  ", SlotGroup::HandsPockets, 5, 0, 0, 0},
    {61, "..16", "..16 - Ammo 16m  ", SlotGroup::HandsPockets, 5, 0, 0, 0},
    {64, "deto", "deto - Detonator ", SlotGroup::HandsPockets, 2, 0, 1, 0},
    {65, "cant", "cant - Canteen   ", SlotGroup::HandsPockets, 5, 0, 4, 0},
    {66, "sScp", "sScp - Sniper ccope", SlotGroup::HandsPockets, 2, 0, 1, 0},
    {67, "stel", "stel - Steel     ", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {68, "lStb", "lStb - Locator ctrobe", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {69, "Wall", "Wall - Wall probe", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {70, "camr", "camr - Camera    ", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {71, "cKit", "cKit - Camouflage kit", SlotGroup::HandsPockets, 2, 0, 1, 0},
    {72, "cp17", "cp17 - Compound 17", SlotGroup::HandsPockets, 2, 0, 1, 0},
    {73, "faKt", "faKt - 1st Aid kit", SlotGroup::HandsPockets, 3, 0, 2, 0},
    {74, "medK", "medK - Medical kit", SlotGroup::HandsPockets, 2, 0, 1, 0},
    {75, "tool", "tool - Toolbox   ", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {76, "lock", "lock - Locksmith ", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {77, "mDet", "mDet - Metal detector", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {78, "gDet", "gDet - Gas detector", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {79, "beer", "beer - case beer ", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {80, "wFlg", "wFlg - Warning flag", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {81, "poFl", "poFl - Pomilla flower", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {82, "pBag", "pBag - Plastic bag", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {83, "gCan", "gCan - Gas can", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {84, "jar ", "jar  - Jar", SlotGroup::HandsPockets, 3, 0, 2, 0},
    {85, "rag ", "rag  - Rag", SlotGroup::HandsPockets, 3, 0, 2, 0},
    {86, "oilC", "oilC - Oil can", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {87, "dKey", "dKey - Door key", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {88, "pKey", "pKey - Padlock Key", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {91, "sile", "sile - Silencer  ", SlotGroup::HandsPockets, 3, 0, 2, 0},
    {92, "bra ", "bra  - Bra with blood", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {93, "rock", "rock - Rock      ", SlotGroup::HandsPockets, 1, 0, 0, 0},
    {94, "aDot", "aDot - Antidote  ", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {95, "sapl", "sapl - Sapling   ", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {110, "bJrn", "bJrn - Tolvia's Journal", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {118, "crBr", "crBr - Crowbar   ", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {120, "aClc", "aClc - Alarm clock", SlotGroup::HandsPockets, 99, 0, 0, 0},
    {121, "micr", "micr - Micro purifier", SlotGroup::HandsPockets, 99, 0, 0, 0},
};

// Compares each row with the one before it, from the second row on. Gaps are fine, as from 17 to
// 20, but equal neighbours fail too, so a value can have only one row. Without this order the
// binary search in find_item could miss rows that exist, and last_item_value could return
// something other than the highest value.
constexpr bool ascending_values() {
    for (std::size_t k = 1; k < std::size(kCatalogue); ++k) {
        if (kCatalogue[k - 1].value >= kCatalogue[k].value) return false;
    }
    return true;
}
static_assert(ascending_values(), "lookups search the catalogue by value");

// The rule runs one way: a row with pockets has to be a vest, but a vest may have none, as value
// 49 does. The range is tested for every row, so a negative count is refused whatever the group.
constexpr bool pockets_only_on_vests() {
    for (const CatalogueEntry& entry : kCatalogue) {
        if (entry.pockets < 0 || entry.pockets > static_cast<int>(kPocketCount)) return false;
        if (entry.pockets > 0 && entry.group != SlotGroup::Vest) return false;
    }
    return true;
}
static_assert(pockets_only_on_vests(), "only a vest holds pockets, at most the soldier's five");

}  // namespace

// The span looks straight into the table and copies nothing; its rows are in the same order the
// search relies on.
std::span<const CatalogueEntry> catalogue() {
    return kCatalogue;
}

const CatalogueEntry* find_item(int value) {
    // Finds the first row whose value is not below the wanted one, which is the match only if the
    // value has a row. For 18 the search stops at the row of 20, and for -1 at the row of 0.
    const auto* found = std::lower_bound(
        std::begin(kCatalogue), std::end(kCatalogue), value,
        [](const CatalogueEntry& entry, int wanted) { return entry.value < wanted; });
    // The end test has to come first: for 122, above the last row's 121, the search returns the
    // end, which must not be read. The second test turns a stop at a neighbouring row, such as 20
    // for 18, into nullptr.
    if (found == std::end(kCatalogue) || found->value != value) return nullptr;
    return found;
}

int last_item_value() {
    // One before the end is the last row, and ascending order makes it the highest value, now 121.
    // A higher row appended to the table moves this limit by itself.
    return std::end(kCatalogue)[-1].value;
}

// Value 0 has a row, so the empty slot yields its code and not an empty optional; only a value
// without a row, such as 18, yields nothing.
std::optional<std::string_view> item_code(int value) {
    const CatalogueEntry* entry = find_item(value);
    if (entry == nullptr) return std::nullopt;
    return entry->code;
}

std::string_view item_caption(int value) {
    return item_code(value).value_or(kUnknownItemCaption);
}

std::optional<std::string_view> display_string(int value) {
    const CatalogueEntry* entry = find_item(value);
    // The row of 0 exists but its display is empty, so it needs its own test to count as nothing,
    // just like a missing row.
    if (entry == nullptr || entry->display.empty()) return std::nullopt;
    return entry->display;
}

// Every slot number outside the five worn places falls to the default, even one out of range such
// as -1 or 12. Callers that can be given such a number have to check it first, as slot_accepts
// does.
SlotGroup slot_group(int slot) {
    switch (slot) {
        case kHeadSlot:
            return SlotGroup::Head;
        case kEyesSlot:
            return SlotGroup::Eyes;
        case kEarsSlot:
            return SlotGroup::Ears;
        case kBodySlot:
            return SlotGroup::Body;
        case kVestSlot:
            return SlotGroup::Vest;
        default:
            return SlotGroup::HandsPockets;
    }
}

bool slot_accepts(int slot, int value) {
    // Without this check slot 12 would pass for a hand or pocket in slot_group and accept a knife.
    if (slot < 0 || slot >= static_cast<int>(kSlotsPerSoldier)) return false;
    const CatalogueEntry* entry = find_item(value);
    if (entry == nullptr) return false;
    // slot_group never returns Any, so the empty value needs its own test to fit everywhere.
    // Otherwise the groups must be equal: the helmet, 35, fits the head slot but no hand or
    // pocket.
    return entry->group == SlotGroup::Any || entry->group == slot_group(slot);
}

int pockets_of(int value) {
    const CatalogueEntry* entry = find_item(value);
    // Zero has several meanings here: 49 is a vest without pockets, 1 is no vest and 18 has no
    // row. A caller that must tell them apart needs find_item.
    return entry == nullptr ? 0 : entry->pockets;
}

SaveDefaults save_defaults(int value) {
    const CatalogueEntry* entry = find_item(value);
    // Only a missing row takes the default count. Value 0 has a row, so it goes on to the line
    // below and gets a count of 0, not 99.
    if (entry == nullptr) return SaveDefaults{kDefaultSaveCount, 0, 0};
    // The fields are filled by position, so their order must follow SaveDefaults: value 2 gives a
    // count of 6, mounted item 91 and no extra entries, while 24 gives 5, 0 and 4.
    return SaveDefaults{entry->save_count, entry->mounted_value, entry->stack_extra};
}

}  // namespace ironmarch::model
