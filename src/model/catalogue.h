// The item catalogue: everything a soldier can carry that the editor knows.
//
// Each entry ties the item value stored in byte 0 of an item slot to the
// four-character code on the item buttons, the display string of the explain
// screen, the slots that accept the item, what saving writes for it and, for a vest,
// the pockets it holds. A new row needs nothing else: the clicks, the digit jumps, the
// vest's pocket marks and the explain screen's lists all follow the table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ironmarch::model {

// The slots an item fits in. Value 0, the empty slot, fits every slot.
enum class SlotGroup { Any, HandsPockets, Head, Eyes, Ears, Body, Vest };

// The item values of the two mounted extras of firearms.
inline constexpr int kSniperScopeValue = 66;
inline constexpr int kSilencerValue = 91;

// The caption of a value without an entry: "-??-", the ? escaped so it is no trigraph.
inline constexpr std::string_view kUnknownItemCaption = "-?\?-";

// The save count of a value without a figure of its own.
inline constexpr int kDefaultSaveCount = 99;

struct CatalogueEntry {
    int value;
    std::string_view code;     // exactly four characters, " -- " for value 0
    std::string_view display;  // code + " - " + name, trailing blanks included; empty for 0
    SlotGroup group;
    int save_count;     // the count byte saving writes
    int mounted_value;  // kSniperScopeValue, kSilencerValue or 0 for none
    int stack_extra;    // extra stack entries: 0, 1, 2 or 4
    int pockets;        // the pockets a vest holds, from pocket 1 on; 0 for every other item
};

// What saving writes into an item slot besides the value and the condition 100.
struct SaveDefaults {
    int count;
    int mounted_value;  // 0 = none
    int stack_extra;
};

// Every row, value 0 first, in ascending value order.
std::span<const CatalogueEntry> catalogue();

// The row of value, or nullptr when the value has no entry.
const CatalogueEntry* find_item(int value);

// The highest item value: stepping past it wraps to the empty slot.
int last_item_value();

// The four-character code: " -- " for 0, nothing for a value without an entry.
std::optional<std::string_view> item_code(int value);

// The caption of an item button: the code, or "-??-" for a value without one.
std::string_view item_caption(int value);

// The display string of the explain screen; nothing for 0 and for values without an entry.
std::optional<std::string_view> display_string(int value);

// The group of slot 0 to 11: hands and pockets share one.
SlotGroup slot_group(int slot);

// Whether slot 0 to 11 accepts value: 0 everywhere, an item in the slots of its
// group, a value without an entry nowhere.
bool slot_accepts(int slot, int value);

// The pockets the vest of this value holds: 0 for a vest without pockets, for every other
// item and for a value without an entry.
int pockets_of(int value);

// The save defaults of value: unknown values give {99, none, 0}, value 0 {0, none, 0}.
SaveDefaults save_defaults(int value);

}  // namespace ironmarch::model
