// The bytes a terminal sends for keys and mouse events, as end-to-end tests type them.
#pragma once

#include <string>
#include <string_view>

namespace ironmarch::e2e {

// Keys that PtyTerminal::press encodes the way the emulator does for the program's current
// modes (for example the arrows, Home and End as CSI or SS3 sequences depending on whether the
// program switched the cursor keys to application mode).
enum class Key {
    kTab,
    kShiftTab,
    kEnter,
    kEscape,
    kBackspace,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kInsert,
    kDelete,
};

// Fixed byte forms, for tests that want one particular encoding whatever the mode.
namespace keys {
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kShiftTab = "\x1b[Z";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kBackspaceCtrlH = "\x08";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kUpSs3 = "\x1bOA";
inline constexpr std::string_view kDownSs3 = "\x1bOB";
inline constexpr std::string_view kRightSs3 = "\x1bOC";
inline constexpr std::string_view kLeftSs3 = "\x1bOD";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kEnd = "\x1b[F";
inline constexpr std::string_view kHomeSs3 = "\x1bOH";
inline constexpr std::string_view kEndSs3 = "\x1bOF";
inline constexpr std::string_view kHomeVt = "\x1b[1~";
inline constexpr std::string_view kEndVt = "\x1b[4~";
inline constexpr std::string_view kInsert = "\x1b[2~";
inline constexpr std::string_view kDelete = "\x1b[3~";
inline constexpr std::string_view kPageUp = "\x1b[5~";
inline constexpr std::string_view kPageDown = "\x1b[6~";
}  // namespace keys

// Button numbers of the SGR (1006) mouse protocol.
enum class MouseButton { kLeft = 0, kMiddle = 1, kRight = 2, kWheelUp = 64, kWheelDown = 65 };

// One SGR mouse report for the 0-based screen cell (col, row): "ESC [ < b ; col+1 ; row+1 M" for
// a press, with a final 'm' for a release.
std::string sgr_mouse(MouseButton button, int col, int row, bool press);

}  // namespace ironmarch::e2e
