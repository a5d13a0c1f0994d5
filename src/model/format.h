// The layout of a saved game, as far as the editor reads and writes it.
//
// A saved game starts with a 28-byte header and eight 512-byte soldier records;
// loading reads exactly those 4124 bytes. Saving rewrites single bytes inside the
// records of present soldiers and, with the cash bonus on, three cash bytes far
// behind them. Every other byte is neither interpreted nor changed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace ironmarch::model {

// Sizes of the parts of a saved game.
inline constexpr std::size_t kHeaderSize = 28;
inline constexpr std::size_t kRecordSize = 512;
inline constexpr std::size_t kSoldierCount = 8;
inline constexpr std::size_t kImageSize = kHeaderSize + kSoldierCount * kRecordSize;
static_assert(kImageSize == 4124);

inline constexpr std::size_t kSlotsPerSoldier = 12;
inline constexpr std::size_t kItemSlotSize = 12;
inline constexpr std::size_t kAttributesPerSoldier = 9;
inline constexpr std::size_t kNameLength = 6;
inline constexpr std::size_t kPocketCount = 5;

// Header fields.
inline constexpr std::size_t kDayOffset = 0;
inline constexpr std::size_t kHeaderTextOffset = 2;
inline constexpr std::size_t kHeaderTextLength = 24;

// The cash field: three bytes of a little-endian number, written only.
inline constexpr std::size_t kCashOffset = 20720;
inline constexpr std::size_t kCashLength = 3;

// Item slots of a soldier, numbered as on the editor screen, left to right.
inline constexpr int kLeftHandSlot = 0;
inline constexpr int kRightHandSlot = 1;
inline constexpr int kHeadSlot = 2;
inline constexpr int kEyesSlot = 3;
inline constexpr int kEarsSlot = 4;
inline constexpr int kBodySlot = 5;
inline constexpr int kVestSlot = 6;
inline constexpr int kFirstPocketSlot = 7;  // pockets 1 to 5 are slots 7 to 11

// Attributes of a soldier, in the order of the point labels (right to left).
inline constexpr int kExpertClass = 0;
inline constexpr int kMarksmanship = 1;
inline constexpr int kMechanical = 2;
inline constexpr int kExplosives = 3;
inline constexpr int kMedical = 4;
inline constexpr int kWisdom = 5;
inline constexpr int kDexterity = 6;
inline constexpr int kAgility = 7;
inline constexpr int kHealth = 8;

// One item slot as stored in a soldier record.
struct ItemSlot {
    std::uint8_t value;              // the item value; 0 = empty
    std::uint8_t count;              // rounds, pieces or uses
    std::uint8_t condition;          // 100 for an item in new condition
    std::uint8_t attachedValue;      // a mounted scope (66) or silencer (91)
    std::uint8_t attachedCount;      // 1 with a mounted item
    std::uint8_t attachedCondition;  // 100 with a mounted item
    std::uint8_t unused[2];
    std::uint8_t stackConditions[4];  // one condition per piece beyond the first
};
static_assert(sizeof(ItemSlot) == kItemSlotSize);

// Byte offsets of the fields of an ItemSlot.
inline constexpr std::size_t kSlotValue = 0;
inline constexpr std::size_t kSlotCount = 1;
inline constexpr std::size_t kSlotCondition = 2;
inline constexpr std::size_t kSlotAttachedValue = 3;
inline constexpr std::size_t kSlotAttachedCount = 4;
inline constexpr std::size_t kSlotAttachedCondition = 5;
inline constexpr std::size_t kSlotStackConditions = 8;
inline constexpr std::size_t kStackEntries = 4;

// Offsets of the fields of a SoldierRecord, relative to the record's start.
namespace record {
inline constexpr std::size_t kItemSlots = 0;  // 12 slots of 12 bytes: 0 to 143
inline constexpr std::size_t kName = 366;     // 6 bytes: 366 to 371
inline constexpr std::size_t kHealthCopy = 387;
inline constexpr std::size_t kHealth = 388;
inline constexpr std::size_t kZeroByte = 389;     // always written as 0
inline constexpr std::size_t kHundredByte = 394;  // always written as 100
inline constexpr std::size_t kAgility = 395;      // agility 395 .. expert class 402
inline constexpr std::size_t kExpertClass = 402;
inline constexpr std::size_t kCamouflage = 433;  // camouflage days; above 0 = camouflaged
}  // namespace record

// A soldier record as a whole: only the fields the editor touches are named.
struct SoldierRecord {
    ItemSlot slots[kSlotsPerSoldier];
    std::uint8_t unknown1[record::kName - sizeof(ItemSlot) * kSlotsPerSoldier];
    std::uint8_t name[kNameLength];
    std::uint8_t unknown2[record::kHealthCopy - record::kName - kNameLength];
    std::uint8_t healthCopy;
    std::uint8_t health;
    std::uint8_t zeroByte;
    std::uint8_t unknown3[record::kHundredByte - record::kZeroByte - 1];
    std::uint8_t hundredByte;
    // agility, dexterity, wisdom, medical, explosives, mechanical, marksmanship, expert class
    std::uint8_t attributes[record::kExpertClass - record::kAgility + 1];
    std::uint8_t unknown4[record::kCamouflage - record::kExpertClass - 1];
    std::uint8_t camouflage;
    std::uint8_t unknown5[kRecordSize - record::kCamouflage - 1];
};
static_assert(sizeof(SoldierRecord) == kRecordSize);
static_assert(offsetof(SoldierRecord, name) == record::kName);
static_assert(offsetof(SoldierRecord, healthCopy) == record::kHealthCopy);
static_assert(offsetof(SoldierRecord, health) == record::kHealth);
static_assert(offsetof(SoldierRecord, zeroByte) == record::kZeroByte);
static_assert(offsetof(SoldierRecord, hundredByte) == record::kHundredByte);
static_assert(offsetof(SoldierRecord, attributes) == record::kAgility);
static_assert(offsetof(SoldierRecord, camouflage) == record::kCamouflage);

// Record offset of attribute a: expert class to agility count down from 402,
// health sits apart at 388 (and its copy at 387 on saving).
constexpr std::size_t attribute_record_offset(int a) {
    return a == kHealth ? record::kHealth : record::kExpertClass - static_cast<std::size_t>(a);
}

// File offset of the first byte of soldier i's record.
constexpr std::size_t record_start(int i) {
    return kHeaderSize + kRecordSize * static_cast<std::size_t>(i);
}

// File offset of byte b of item slot s of soldier i.
constexpr std::size_t slot_offset(int i, int s, std::size_t b = 0) {
    return record_start(i) + record::kItemSlots + kItemSlotSize * static_cast<std::size_t>(s) + b;
}

// File offset of name character c (0 to 5) of soldier i.
constexpr std::size_t name_offset(int i, std::size_t c = 0) {
    return record_start(i) + record::kName + c;
}

// File offset of attribute a of soldier i.
constexpr std::size_t attribute_offset(int i, int a) {
    return record_start(i) + attribute_record_offset(a);
}

// File offset of the camouflage byte of soldier i.
constexpr std::size_t camouflage_offset(int i) {
    return record_start(i) + record::kCamouflage;
}

// Index into item_values / the lost marks, and into point_values.
constexpr std::size_t item_index(int i, int s) {
    return kSlotsPerSoldier * static_cast<std::size_t>(i) + static_cast<std::size_t>(s);
}
constexpr std::size_t point_index(int i, int a) {
    return kAttributesPerSoldier * static_cast<std::size_t>(i) + static_cast<std::size_t>(a);
}

// One of the five pockets: number 0 is pocket 1, 4 is pocket 5. They fill the slots after
// the vest's, which decides which of them can hold something.
struct Pocket {
    int number = 0;
    constexpr int slot() const { return kFirstPocketSlot + number; }
    constexpr bool operator==(const Pocket&) const = default;
};
inline constexpr std::array<Pocket, kPocketCount> kPockets{{{0}, {1}, {2}, {3}, {4}}};

// An item slot of a soldier and an attribute of a soldier, as the screens hand them to the
// editing: two numbers each, so that neither is mistaken for the other or for a flat index.
struct SoldierSlot {
    int soldier = 0;
    int slot = 0;
    constexpr std::size_t index() const { return item_index(soldier, slot); }
    // The same soldier's slot of a pocket.
    constexpr SoldierSlot pocket(Pocket p) const { return {soldier, p.slot()}; }
    constexpr bool operator==(const SoldierSlot&) const = default;
};
struct SoldierAttribute {
    int soldier = 0;
    int attribute = 0;
    constexpr std::size_t index() const { return point_index(soldier, attribute); }
    constexpr bool operator==(const SoldierAttribute&) const = default;
};

}  // namespace ironmarch::model
