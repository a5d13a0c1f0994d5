#include "editing/item_slots.h"

#include <array>

#include "model/catalogue.h"

namespace ironmarch::editing {
namespace {

using model::kPocketCount;

constexpr int kFirstJumpCode = 48;  // '0'
constexpr int kLastJumpCode = 58;   // ':' jumps to 100

int next_value(int value) {
    return value + 1 > kLastItemValue ? 0 : value + 1;
}

int previous_value(int value) {
    return value - 1 < 0 || value - 1 > kLastItemValue ? kLastItemValue : value - 1;
}

// The pockets a vest holds; the others are lost under it.
int pockets_of(int vest_value) {
    switch (vest_value) {
        case 50:  // 2Vst
            return 2;
        case 51:  // 3Vst
            return 3;
        case 52:  // 4Vst
            return 4;
        case 53:  // 5Vst
            return 5;
        default:  // no vest, or "ulVs"
            return 0;
    }
}

// What a vest does to each of the five pocket marks. The vests with three to five
// pockets leave pockets 1 and 2 as they are: the only ways to them pass through "2Vst",
// which keeps both.
enum class Mark { Lost, Kept, Unchanged };
using PocketMarks = std::array<Mark, kPocketCount>;

PocketMarks vest_marks(int vest_value) {
    constexpr Mark L = Mark::Lost, K = Mark::Kept, U = Mark::Unchanged;
    switch (vest_value) {
        case 50:  // 2Vst
            return {K, K, L, L, L};
        case 51:  // 3Vst
            return {U, U, K, L, L};
        case 52:  // 4Vst
            return {U, U, K, K, L};
        case 53:  // 5Vst
            return {U, U, K, K, K};
        default:  // no vest, or "ulVs": a vest without pockets loses all five
            return {L, L, L, L, L};
    }
}

}  // namespace

void click_item(model::Team& team, model::SoldierSlot slot) {
    refresh_item_slot(team, slot, next_value(team.item_values[slot.index()]));
}

bool item_key_down(model::Team& team, model::SoldierSlot slot, int key_code) {
    if (key_code < kFirstJumpCode || key_code > kLastJumpCode) return false;
    refresh_item_slot(team, slot, (key_code - kFirstJumpCode) * 10);
    return true;
}

void step_back_item(model::Team& team, model::SoldierSlot slot) {
    int v = previous_value(team.item_values[slot.index()]);
    // Ends at the latest on 0, which every slot accepts.
    while (!model::slot_accepts(slot.slot, v)) v = previous_value(v);
    if (slot.slot == model::kVestSlot) {
        // The pockets the vest holds are kept, the others lost: as they were before the click
        // that reached this vest.
        for (const model::Pocket p : model::kPockets)
            team.lost[slot.pocket(p).index()] = p.number >= pockets_of(v);
    }
    team.item_values[slot.index()] = v;
}

void refresh_item_slot(model::Team& team, model::SoldierSlot at, int value) {
    int v = value;
    // Ends at the latest on 0, which every slot accepts.
    while (!model::slot_accepts(at.slot, v)) v = next_value(v);
    if (at.slot == model::kVestSlot) {
        const PocketMarks marks = vest_marks(v);
        for (const model::Pocket p : model::kPockets) {
            if (marks[p.number] == Mark::Unchanged) continue;
            team.lost[at.pocket(p).index()] = marks[p.number] == Mark::Lost;
        }
    }
    team.item_values[at.index()] = v;
}

}  // namespace ironmarch::editing
