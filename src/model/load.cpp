#include "model/load.h"

#include <algorithm>

#include "model/catalogue.h"
#include "model/cp850.h"

namespace ironmarch::model {
namespace {

// Reads the image as if it were filled up with 0 bytes to kImageSize.
class PaddedImage {
  public:
    // Keeps only a view of the caller's bytes, which must stay alive while the image is read.
    explicit PaddedImage(std::span<const std::uint8_t> image)
        : image_(image.first(std::min(image.size(), kImageSize))) {}

    std::uint8_t at(std::size_t offset) const {
        return offset < image_.size() ? image_[offset] : std::uint8_t{0};
    }

  private:
    std::span<const std::uint8_t> image_;
};

std::u32string header_text(const PaddedImage& image) {
    std::u32string header;
    for (std::size_t c = 0; c < kHeaderTextLength; ++c) {
        header.push_back(cp850_to_unicode(image.at(kHeaderTextOffset + c)));
    }
    return header;
}

// The name is the characters before the first 0 byte, at most six.
std::u32string soldier_name(const PaddedImage& image, int i) {
    std::u32string name;
    for (std::size_t c = 0; c < kNameLength; ++c) {
        std::uint8_t byte = image.at(name_offset(i, c));
        if (byte == 0) break;
        name.push_back(cp850_to_unicode(byte));
    }
    return name;
}

void load_soldier(const PaddedImage& image, int i, Team& team) {
    team.camouflaged[i] = image.at(camouflage_offset(i)) > 0;
    team.names[i] = soldier_name(image, i);
    team.present[i] = !team.names[i].empty();
    for (int a = 0; a < static_cast<int>(kAttributesPerSoldier); ++a) {
        team.point_values[point_index(i, a)] = image.at(attribute_offset(i, a));
    }
    for (int s = 0; s < static_cast<int>(kSlotsPerSoldier); ++s) {
        team.item_values[item_index(i, s)] = image.at(slot_offset(i, s, kSlotValue));
    }
    auto marks = loaded_pocket_marks(team.item_values[item_index(i, kVestSlot)], team.present[i]);
    for (const Pocket p : kPockets) team.lost[item_index(i, p.slot())] = marks[p.number];
}

}  // namespace

std::array<bool, kPocketCount> loaded_pocket_marks(int vest_value, bool present) {
    // A vest with pockets keeps those it holds; no vest keeps none on a present soldier;
    // anything else in the vest slot, the vest without pockets included, keeps all five.
    std::size_t kept = kPocketCount;
    if (vest_value == 0 && present)
        kept = 0;
    else if (const int pockets = pockets_of(vest_value); pockets > 0)
        kept = static_cast<std::size_t>(pockets);
    std::array<bool, kPocketCount> lost{};
    for (std::size_t p = kept; p < kPocketCount; ++p) lost[p] = true;
    return lost;
}

Team load_team(std::span<const std::uint8_t> image) {
    const PaddedImage padded(image);
    Team team;
    team.day_number = padded.at(kDayOffset);
    team.header = header_text(padded);
    for (int i = 0; i < static_cast<int>(kSoldierCount); ++i) load_soldier(padded, i, team);
    return team;
}

}  // namespace ironmarch::model
