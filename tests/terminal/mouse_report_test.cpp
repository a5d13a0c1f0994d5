// Mouse reports after their prefix: which bodies are whole, partial or garbage, and what
// each whole one means.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "terminal/mouse_report.h"

namespace ironmarch::terminal {
namespace {

using P = MouseProtocol;
using S = ReportState;

// A body is whole at the final M or m in SGR, or at exactly three bytes in X10. One byte more
// makes it Invalid, so a caller has to stop at Complete. Sixteen digits are Invalid although each
// is a legal byte, which keeps an endless number from staying Partial.
TEST(MouseReportTest, BodiesAreWholePartialOrInvalid) {
    const struct {
        P protocol;
        std::string body;
        S state;
    } cases[] = {
        {P::Sgr, "", S::Partial},         {P::Sgr, "0;12", S::Partial},
        {P::Sgr, "0;12;5M", S::Complete}, {P::Sgr, "0;12;5m", S::Complete},
        {P::Sgr, "0;12;5Mx", S::Invalid}, {P::Sgr, "0;1\x1b", S::Invalid},
        {P::Sgr, "0;12;5A", S::Invalid},  {P::Sgr, std::string(16, '1'), S::Invalid},
        {P::X10, "", S::Partial},         {P::X10, " !", S::Partial},
        {P::X10, " !!", S::Complete},     {P::X10, " !!!", S::Invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(report_state(c.protocol, c.body), c.state) << c.body;
}

// The button number is a sum: 4 is Shift, 16 Ctrl, 32 motion and 64 the wheel. So 85 = 64+16+4+1
// is wheel down with Shift, and Ctrl leaves no trace in the event. SGR marks a release by its
// final m, X10 by button 3, which doesn't say which button went up.
TEST(MouseReportTest, WholeReportsGiveTheLeftAndRightButtonsAndTheWheelInZeroBasedCells) {
    using A = MouseAction;
    using forms::MouseButton;
    // Takes zero-based cells: X10 adds 32 to each value and counts cells from 1, hence 33. Column
    // 150 becomes byte 183, which is negative where char is signed, so the decoder must read it as
    // unsigned.
    const auto x10 = [](int button, int col, int row) {
        return std::string{char(button + 32), char(col + 33), char(row + 33)};
    };
    const struct {
        P protocol;
        std::string body;
        // Empty both for reports the program has no event for, such as motion, and for malformed
        // ones: a missing, empty or extra field, a zero column, or an X10 button byte of 31, below
        // the offset of 32.
        std::optional<MouseEvent> event;
    } cases[] = {
        {P::Sgr, "0;1;1M", MouseEvent{A::Press, 0, 0}},
        {P::Sgr, "0;80;50m", MouseEvent{A::Release, 79, 49}},
        {P::Sgr, "16;3;4M", MouseEvent{A::Press, 2, 3}},  // with Ctrl held down
        {P::Sgr, "64;10;2M", MouseEvent{A::WheelUp, 9, 1}},
        {P::Sgr, "65;10;2M", MouseEvent{A::WheelDown, 9, 1}},
        {P::Sgr, "65;10;2m", std::nullopt},                          // the wheel's end
        {P::Sgr, "4;3;4M", MouseEvent{A::Press, 2, 3, true}},        // with Shift held down
        {P::Sgr, "68;10;2M", MouseEvent{A::WheelUp, 9, 1, true}},    // Shift and the wheel
        {P::Sgr, "85;10;2M", MouseEvent{A::WheelDown, 9, 1, true}},  // Shift, Ctrl, the wheel
        {P::Sgr, "66;10;2M", MouseEvent{A::WheelUp, 9, 1, true}},    // the wheel tilted left
        {P::Sgr, "67;10;2M", MouseEvent{A::WheelDown, 9, 1, true}},  // and right
        {P::Sgr, "67;10;2m", std::nullopt},
        {P::Sgr, "2;5;5M", MouseEvent{A::Press, 4, 4, false, MouseButton::Right}},
        {P::Sgr, "2;5;5m", MouseEvent{A::Release, 4, 4, false, MouseButton::Right}},
        {P::Sgr, "6;5;5M", MouseEvent{A::Press, 4, 4, true, MouseButton::Right}},  // with Shift
        {P::Sgr, "1;5;5M", std::nullopt},   // the middle button
        {P::Sgr, "32;5;5M", std::nullopt},  // motion with the button held
        {P::Sgr, "0;0;5M", std::nullopt},   // columns count from 1
        {P::Sgr, "0;;5M", std::nullopt},
        {P::Sgr, "0;5M", std::nullopt},
        {P::Sgr, "0;5;5;5M", std::nullopt},
        {P::X10, x10(0, 3, 27), MouseEvent{A::Press, 3, 27}},
        {P::X10, x10(3, 3, 27), MouseEvent{A::Release, 3, 27}},
        {P::X10, x10(64, 0, 0), MouseEvent{A::WheelUp, 0, 0}},
        {P::X10, x10(65, 0, 0), MouseEvent{A::WheelDown, 0, 0}},
        {P::X10, x10(69, 0, 0), MouseEvent{A::WheelDown, 0, 0, true}},  // with Shift
        {P::X10, x10(2, 3, 27), MouseEvent{A::Press, 3, 27, false, MouseButton::Right}},
        {P::X10, x10(1, 3, 27), std::nullopt},                     // the middle button
        {P::X10, x10(35, 3, 27), std::nullopt},                    // motion
        {P::X10, x10(0, 150, 27), MouseEvent{A::Press, 150, 27}},  // a byte above 127
        {P::X10, std::string{char(31), '!', '!'}, std::nullopt},
    };
    // The protocol is printed too, since an X10 body may hold unprintable bytes and doesn't show
    // which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(decode_mouse_report(c.protocol, c.body), c.event)
            << (c.protocol == P::Sgr ? "SGR " : "X10 ") << c.body;
}

}  // namespace
}  // namespace ironmarch::terminal
