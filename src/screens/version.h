// The program's name and version, from the build.
#pragma once

#include <string>

namespace ironmarch::screens {

inline const std::u32string kProgramName = U"Ironmarch Editor";
#define IRONMARCH_U32(x) U##x
#define IRONMARCH_U32_STR(x) IRONMARCH_U32(x)
inline const std::u32string kVersion = IRONMARCH_U32_STR(IRONMARCH_VERSION);
inline constexpr const char* kVersionText = IRONMARCH_VERSION;

}  // namespace ironmarch::screens
