/*
 * Turns the present soldiers and the cash flag of the model into a flat list of bytes with their
 * offsets, without touching a file. plan_save walks the soldiers in index order and hands each to
 * plan_soldier, which appends to one shared collector, so the order of its steps is the order of
 * the patch. Each name box is worked out twice by the same rule: as encoded bytes for the patch
 * and as text for the returned names.
 */
#include "model/save_plan.h"

#include <algorithm>

#include "model/catalogue.h"
#include "model/cp850.h"

namespace ironmarch::model {
namespace {

constexpr std::uint8_t kFullCondition = 100;
constexpr std::uint8_t kCamouflageOn = 255;
constexpr std::uint8_t kUnknownByte = '?';

// Clamps before narrowing, because the cast alone would wrap: 300 becomes 255 rather than 44, and
// -5 becomes 0.
std::uint8_t to_byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Collects the patch; callers add offsets in ascending order.
class PatchCollector {
  public:
    void put(std::size_t offset, std::uint8_t value) {
        patch_.push_back(PatchByte{static_cast<std::uint32_t>(offset), value});
    }
    std::vector<PatchByte> take() { return std::move(patch_); }

  private:
    std::vector<PatchByte> patch_;
};

void plan_soldier(const Team& team, int i, PatchCollector& out) {
    for (int s = 0; s < static_cast<int>(kSlotsPerSoldier); ++s) {
        const std::size_t k = item_index(i, s);
        const auto bytes = item_slot_bytes(team.item_values[k], team.lost[k]);
        for (std::size_t b = 0; b < bytes.size(); ++b) out.put(slot_offset(i, s, b), bytes[b]);
    }
    const auto name = name_bytes(team.names[i]);
    for (std::size_t c = 0; c < name.size(); ++c) out.put(name_offset(i, c), name[c]);

    const std::size_t start = record_start(i);
    const std::uint8_t health = to_byte(team.point_values[point_index(i, kHealth)]);
    out.put(start + record::kHealthCopy, health);
    out.put(start + record::kHealth, health);
    out.put(start + record::kZeroByte, 0);
    out.put(start + record::kHundredByte, 100);
    // Agility sits first and expert class last: attributes 7 down to 0.
    for (int a = kAgility; a >= kExpertClass; --a) {
        out.put(attribute_offset(i, a), to_byte(team.point_values[point_index(i, a)]));
    }
    out.put(camouflage_offset(i), team.camouflaged[i] ? kCamouflageOn : 0);
}

}  // namespace

std::u32string saved_name_text(const std::u32string& box) {
    std::u32string text = box + std::u32string(kNameLength, U' ');
    // The appended blanks guarantee enough characters for name_bytes to index. An empty box is
    // then all blanks, the search gives npos and the default is taken; "  Al" has its first letter
    // at index 2 and stays.
    if (text.find_first_not_of(U' ') >= kNameLength) return std::u32string(kDefaultName);
    return text;
}

std::array<std::uint8_t, kNameLength> name_bytes(const std::u32string& box) {
    const std::u32string text = saved_name_text(box);
    std::array<std::uint8_t, kNameLength> bytes{};
    for (std::size_t c = 0; c < kNameLength; ++c) {
        const std::uint8_t byte = cp850_from_unicode(text[c]).value_or(kUnknownByte);
        bytes[c] = c == 0 ? cp850_upper(byte) : cp850_lower(byte);
    }
    return bytes;
}

std::array<std::uint8_t, kItemSlotSize> item_slot_bytes(int value, bool lost) {
    std::array<std::uint8_t, kItemSlotSize> bytes{};
    const std::uint8_t stored = to_byte(value);
    // Tests the clamped byte, so a negative value also leaves the whole slot zero.
    if (lost || stored == 0) return bytes;

    const SaveDefaults defaults = save_defaults(stored);
    bytes[kSlotValue] = stored;
    bytes[kSlotCount] = to_byte(defaults.count);
    bytes[kSlotCondition] = kFullCondition;
    if (defaults.mounted_value != 0) {
        bytes[kSlotAttachedValue] = to_byte(defaults.mounted_value);
        bytes[kSlotAttachedCount] = 1;
        bytes[kSlotAttachedCondition] = kFullCondition;
    }
    // The second bound keeps a large stack_extra from running past the slot's stack entries.
    for (int e = 0; e < defaults.stack_extra && e < static_cast<int>(kStackEntries); ++e) {
        bytes[kSlotStackConditions + static_cast<std::size_t>(e)] = kFullCondition;
    }
    return bytes;
}

SavePlan plan_save(const Team& team) {
    SavePlan plan;
    // Copying every box first leaves the text of absent soldiers as it was; the loop replaces the
    // others.
    plan.names = team.names;
    PatchCollector out;
    for (int i = 0; i < static_cast<int>(kSoldierCount); ++i) {
        if (!team.present[i]) continue;
        plan_soldier(team, i, out);
        plan.names[i] = saved_name_text(team.names[i]);
    }
    if (team.cash_bonus) {
        for (std::size_t c = 0; c < kCashLength; ++c) out.put(kCashOffset + c, kCashBonusBytes[c]);
    }
    plan.patch = out.take();
    return plan;
}

}  // namespace ironmarch::model
