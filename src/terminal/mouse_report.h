// The mouse reports of xterm-like terminals: the SGR form and the older X10 form.
#pragma once

#include <optional>
#include <string_view>

#include "forms/event.h"
#include "terminal/terminfo.h"

namespace ironmarch::terminal {

using forms::MouseAction;
using forms::MouseEvent;

// Whether body, the bytes after the prefix read so far, is a whole report, may still
// become one, or can never be one.
enum class ReportState { Complete, Partial, Invalid };
ReportState report_state(MouseProtocol protocol, std::string_view body);

// The presses and releases of the left and the right button and the wheel of a complete
// report, in 0-based terminal cells, with whether Shift was held down (a sideways wheel counts
// as the wheel with Shift); nothing for motion, the middle button and anything malformed. An
// X10 release names no button: it comes as the left one's. Meta and Ctrl make no difference.
std::optional<MouseEvent> decode_mouse_report(MouseProtocol protocol, std::string_view body);

}  // namespace ironmarch::terminal
