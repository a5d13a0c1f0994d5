/*
 * Feeds arbitrary bytes through load, save plan, patch and second load, and aborts at the first
 * broken property. The input becomes a Team, whose planned patch is first checked by itself and
 * then applied to a copy of the input. The team loaded from that copy is compared with the first
 * one and planned again. Last comes a plan with the cash bonus switched on. Every check ends in
 * require, so a failure kills the process, which libFuzzer records as a crash.
 */
#include "load_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/cp850.h"
#include "model/format.h"
#include "model/load.h"
#include "model/save_plan.h"

namespace ironmarch::fuzz {
namespace {

using namespace ironmarch::model;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "load/save property broken: %s\n", what);
    std::abort();
}

// Whether a save may write record byte b of a present soldier.
bool owned_record_byte(std::size_t b) {
    // The ranges hold 144, 6, 3, 9 and 1 bytes; kBytesPerSoldier in check_patch adds up the same
    // lengths, so change both together.
    return b <= 143 || (b >= 366 && b <= 371) || (b >= 387 && b <= 389) || (b >= 394 && b <= 402) ||
           b == 433;
}

void check_patch(const Team& team, const SavePlan& plan) {
    // 163 bytes: five present soldiers without the bonus need a patch of exactly 815.
    constexpr std::size_t kBytesPerSoldier = 144 + 6 + 3 + 9 + 1;
    const auto present =
        static_cast<std::size_t>(std::count(team.present.begin(), team.present.end(), true));
    const std::size_t cash = team.cash_bonus ? kCashLength : 0;
    require(plan.patch.size() == present * kBytesPerSoldier + cash, "patch size");

    for (std::size_t k = 0; k < plan.patch.size(); ++k) {
        const std::size_t offset = plan.patch[k].offset;
        // Strictly ascending also rules out duplicates. With the exact size above and the owned
        // bytes below, no owned byte of a present soldier can be left out.
        require(k == 0 || plan.patch[k - 1].offset < offset, "offsets ascending");
        if (offset >= kCashOffset) {
            require(team.cash_bonus && offset < kCashOffset + kCashLength, "cash bytes");
            continue;
        }
        // Must come before the subtraction, which would wrap around for an offset inside the
        // header.
        require(offset >= kHeaderSize && offset < kImageSize, "inside the records");
        const int i = static_cast<int>((offset - kHeaderSize) / kRecordSize);
        require(team.present[i], "present soldiers only");
        require(owned_record_byte(offset - record_start(i)), "owned record bytes only");
    }
}

void check_reload(const Team& team, const SavePlan& plan, const Team& reloaded) {
    require(reloaded.present == team.present, "presence survives a save");
    require(reloaded.point_values == team.point_values, "points survive a save");
    require(reloaded.day_number == team.day_number && reloaded.header == team.header,
            "the header is untouched");
    for (int i = 0; i < static_cast<int>(kSoldierCount); ++i) {
        require(reloaded.camouflaged[i] == team.camouflaged[i], "camouflage survives a save");
        if (!team.present[i]) {
            require(reloaded.names[i] == team.names[i], "absent names untouched");
            continue;
        }
        const auto bytes = name_bytes(team.names[i]);
        // Compared with the decoded bytes, not with team.names[i], because encoding may change a
        // name.
        require(reloaded.names[i] == cp850_decode(bytes), "the written name loads back");
        require(plan.names[i].size() >= kNameLength, "name box holds at least six characters");
        for (int s = 0; s < static_cast<int>(kSlotsPerSoldier); ++s) {
            const std::size_t k = item_index(i, s);
            // A lost item is saved as an empty slot, so it comes back as 0.
            const int expected = team.lost[k] ? 0 : team.item_values[k];
            require(reloaded.item_values[k] == expected, "items survive a save");
        }
    }
}

}  // namespace

void check_load_and_save(std::span<const std::uint8_t> data) {
    const Team team = load_team(data);
    require(model::day_line(team).size() >= 33, "day line length");

    const SavePlan plan = plan_save(team);
    check_patch(team, plan);

    std::vector<std::uint8_t> image(data.begin(), data.end());
    // Pads short input with zeros so that the patch has room; max keeps longer input from being
    // cut.
    image.resize(std::max(image.size(), kImageSize), 0);
    require(apply_patch(image, plan.patch), "the patch fits the image");
    const Team reloaded = load_team(image);
    check_reload(team, plan, reloaded);

    // Saving the reloaded team writes the very same bytes again.
    require(plan_save(reloaded).patch == plan.patch, "a second save is the same");

    // The cash bonus adds exactly its three bytes at the end.
    Team rich = team;
    rich.cash_bonus = true;
    const SavePlan with_cash = plan_save(rich);
    // Also proves that with_cash.patch is no shorter than plan.patch, which the std::equal below
    // relies on.
    check_patch(rich, with_cash);
    require(std::equal(plan.patch.begin(), plan.patch.end(), with_cash.patch.begin()),
            "the cash bytes come last");
}

}  // namespace ironmarch::fuzz
