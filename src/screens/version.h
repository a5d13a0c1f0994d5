// The program's name and version, from the build.
#pragma once

#include <string>

namespace ironmarch::screens {

inline constexpr const char* kVersionText = IRONMARCH_VERSION;
inline const std::u32string kProgramName = U"Ironmarch Editor";
// The version is plain ASCII, so each byte is one character.
inline const std::u32string kVersion(kVersionText,
                                     kVersionText + std::char_traits<char>::length(kVersionText));

}  // namespace ironmarch::screens
