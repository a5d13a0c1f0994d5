/*
 * Patches an image in memory in two passes, all offsets checked before the first write.
 */
#include "model/patch.h"

#include <algorithm>

namespace ironmarch::model {

bool apply_patch(std::span<std::uint8_t> image, std::span<const PatchByte> patch) {
    const bool fits = std::all_of(patch.begin(), patch.end(), [&](const PatchByte& byte) {
        return byte.offset < image.size();
    });
    if (!fits) return false;
    // Where an offset repeats, the later entry wins; an empty patch succeeds.
    for (const PatchByte& byte : patch) image[byte.offset] = byte.value;
    return true;
}

}  // namespace ironmarch::model
