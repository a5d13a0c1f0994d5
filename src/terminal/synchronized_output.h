// Synchronized output (DEC private mode 2026): what a terminal that has the mode receives
// between the begin and the end bytes, it shows at once. The editor asks once whether the
// terminal has it (the answer comes as a mode report) and wraps frames only where it does.
#pragma once

#include <string_view>

namespace ironmarch::terminal {

inline constexpr int kSyncMode = 2026;
inline constexpr std::string_view kSyncQuery = "\x1b[?2026$p";
inline constexpr std::string_view kSyncBegin = "\x1b[?2026h";
inline constexpr std::string_view kSyncEnd = "\x1b[?2026l";

}  // namespace ironmarch::terminal
