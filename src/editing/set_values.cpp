#include "editing/set_values.h"

#include <algorithm>

#include "editing/item_slots.h"
#include "editing/points.h"
#include "editing/switches.h"
#include "model/catalogue.h"
#include "model/cp850.h"

namespace ironmarch::editing {
namespace {

// Saving fills a name up with blanks, so blanks at its end are no part of it.
std::u32string_view without_end_blanks(std::u32string_view name) {
    const std::size_t end = name.find_last_not_of(U' ');
    return name.substr(0, end == std::u32string_view::npos ? 0 : end + 1);
}

}  // namespace

const char* refusal_text(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "accepted";
        case Refusal::AbsentSoldier:
            return "the soldier is absent and cannot be edited";
        case Refusal::SlotCannotHold:
            return "the slot cannot hold that item";
        case Refusal::OutOfRange:
            return "out of range";
        case Refusal::NameTooLong:
            return "longer than six characters";
        case Refusal::NotInCodePage:
            return "a character the saved game cannot store";
    }
    return "refused";
}

Refusal set_item(model::Team& team, model::SoldierSlot slot, int value) {
    if (team.item_values[slot.index()] == value) return Refusal::None;
    if (!team.present[slot.soldier]) return Refusal::AbsentSoldier;
    if (!model::slot_accepts(slot.slot, value)) return Refusal::SlotCannotHold;
    // Clicked round to the value, as on screen: the vests with three to five pockets keep
    // pockets 1 and 2 only because every way to them passes "2Vst". Every accepted value
    // lies on the slot's cycle, which has fewer than 256 steps.
    for (int step = 0; step < 256 && team.item_values[slot.index()] != value; ++step)
        click_item(team, slot);
    return Refusal::None;
}

Refusal set_point(model::Team& team, model::SoldierAttribute point, int value) {
    if (team.point_values[point.index()] == value) return Refusal::None;
    if (!team.present[point.soldier]) return Refusal::AbsentSoldier;
    const PointRange range = point_range(point.attribute);
    if (value < range.low || value > range.high) return Refusal::OutOfRange;
    team.point_values[point.index()] = value;
    return Refusal::None;
}

Refusal set_name(model::Team& team, int i, const std::u32string& name) {
    if (without_end_blanks(team.names[i]) == without_end_blanks(name)) return Refusal::None;
    if (!team.present[i]) return Refusal::AbsentSoldier;
    if (name.size() > model::kNameLength) return Refusal::NameTooLong;
    // Encoding never gives byte 0, which would end the name.
    const bool storable = std::all_of(name.begin(), name.end(), [](char32_t ch) {
        return model::cp850_from_unicode(ch).has_value();
    });
    if (!storable) return Refusal::NotInCodePage;
    team.names[i] = name;
    return Refusal::None;
}

Refusal set_camouflage(model::Team& team, int i, bool on) {
    if (team.camouflaged[i] == on) return Refusal::None;
    if (!team.present[i]) return Refusal::AbsentSoldier;
    toggle_camouflage(team, i);
    return Refusal::None;
}

void set_cash_bonus(model::Team& team, bool on) {
    if (team.cash_bonus != on) toggle_cash_bonus(team);
}

}  // namespace ironmarch::editing
