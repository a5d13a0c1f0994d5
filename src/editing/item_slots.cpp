#include "editing/item_slots.h"

#include "model/catalogue.h"

namespace ironmarch::editing {
namespace {

int next_value(int value) {
    return value + 1 > model::last_item_value() ? 0 : value + 1;
}

int previous_value(int value) {
    const int last = model::last_item_value();
    return value - 1 < 0 || value - 1 > last ? last : value - 1;
}

// What a vest does to each of the five pocket marks: the pockets it cannot hold are lost,
// those it holds kept. The vests with more than two pockets leave pockets 1 and 2 as they
// are: the only ways to them pass through "2Vst", which keeps both.
enum class Mark { Lost, Kept, Unchanged };

Mark vest_mark(int pockets, model::Pocket p) {
    if (p.number >= pockets) return Mark::Lost;
    return pockets > 2 && p.number < 2 ? Mark::Unchanged : Mark::Kept;
}

}  // namespace

void click_item(model::Team& team, model::SoldierSlot slot) {
    refresh_item_slot(team, slot, next_value(team.item_values[slot.index()]));
}

void jump_item(model::Team& team, model::SoldierSlot slot, int group) {
    refresh_item_slot(team, slot, group * 10);
}

void step_back_item(model::Team& team, model::SoldierSlot slot) {
    int v = previous_value(team.item_values[slot.index()]);
    // Ends at the latest on 0, which every slot accepts.
    while (!model::slot_accepts(slot.slot, v)) v = previous_value(v);
    if (slot.slot == model::kVestSlot) {
        // The pockets the vest holds are kept, the others lost: as they were before the click
        // that reached this vest.
        for (const model::Pocket p : model::kPockets)
            team.lost[slot.pocket(p).index()] = p.number >= model::pockets_of(v);
    }
    team.item_values[slot.index()] = v;
}

void refresh_item_slot(model::Team& team, model::SoldierSlot at, int value) {
    int v = value;
    // Ends at the latest on 0, which every slot accepts.
    while (!model::slot_accepts(at.slot, v)) v = next_value(v);
    if (at.slot == model::kVestSlot) {
        const int pockets = model::pockets_of(v);
        for (const model::Pocket p : model::kPockets) {
            const Mark mark = vest_mark(pockets, p);
            if (mark != Mark::Unchanged) team.lost[at.pocket(p).index()] = mark == Mark::Lost;
        }
    }
    team.item_values[at.index()] = v;
}

}  // namespace ironmarch::editing
