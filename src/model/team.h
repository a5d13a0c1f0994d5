// The team in memory: every fact of a loaded saved game as an explicit field.
//
// Loading creates it afresh, the editing operations change it, saving reads it.
// The screens show these facts as captions and colours; they keep no state of
// their own.
#pragma once

#include <array>
#include <string>

#include "model/format.h"

namespace ironmarch::model {

// What a copy from the source soldier takes along.
enum class CopyMode { ItemsAndPoints, ItemsOnly, PointsOnly };

struct Team {
    std::array<int, kSoldierCount * kSlotsPerSoldier> item_values{};        // by SoldierSlot
    std::array<int, kSoldierCount * kAttributesPerSoldier> point_values{};  // by SoldierAttribute
    int day_number = 0;
    std::u32string header;                            // the 24 header characters
    std::array<std::u32string, kSoldierCount> names;  // the text of each soldier's name box
    std::array<bool, kSoldierCount> present{};        // set by loading only
    std::array<bool, kSoldierCount * kSlotsPerSoldier>
        lost{};  // by SoldierSlot: written as empty on saving
    std::array<bool, kSoldierCount> camouflaged{};
    bool cash_bonus = false;
    int copy_source = 0;
    CopyMode copy_mode = CopyMode::ItemsAndPoints;
};

// A number as the labels show it: one blank, then the decimal digits (" 85", " -3").
std::u32string number_text(int value);

// The day and the header as the status line and the --print table show them: "Day:", the
// day's number_text, blanks to column 9 (at least two), then the header ("Day: 5   " +
// header, "Day: 12  " + header).
std::u32string day_line(const Team& team);

}  // namespace ironmarch::model
