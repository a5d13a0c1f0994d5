#include "terminal/mouse_report.h"

#include <charconv>
#include <cstdint>

namespace ironmarch::terminal {
namespace {

constexpr int kShiftBit = 4;
constexpr int kModifierBits = kShiftBit | 8 | 16;  // Shift, Meta, Ctrl
constexpr int kMotionBit = 32;
constexpr int kLeftButton = 0;
constexpr int kRightButton = 2;
constexpr int kX10Release = 3;  // the button bits of an X10 release
constexpr int kWheelUp = 64;
constexpr int kWheelDown = 65;
constexpr int kWheelLeft = 66;  // a wheel that tilts, or a touchpad's sideways swipe
constexpr int kWheelRight = 67;
constexpr std::size_t kLongestSgrBody = 16;  // "123;1234;1234M" and some room

std::optional<MouseEvent> event_for(int button, bool release, int col, int row) {
    if (button & kMotionBit || col < 0 || row < 0) return std::nullopt;
    const bool shift = (button & kShiftBit) != 0;
    const int which = button & ~kModifierBits;
    switch (which) {
        case kLeftButton:
        case kRightButton:
            return MouseEvent{
                release ? MouseAction::Release : MouseAction::Press, col, row, shift,
                which == kRightButton ? forms::MouseButton::Right : forms::MouseButton::Left};
        case kWheelUp:
        case kWheelDown:
        case kWheelLeft:
        case kWheelRight:
            if (release) return std::nullopt;  // SGR reports the wheel's end as well
            // Sideways is the wheel with Shift, as on terminals without a sideways wheel.
            return MouseEvent{which == kWheelUp || which == kWheelLeft ? MouseAction::WheelUp
                                                                       : MouseAction::WheelDown,
                              col, row, shift || which == kWheelLeft || which == kWheelRight};
        default:
            return std::nullopt;
    }
}

// The three numbers of an SGR body without its final letter.
std::optional<MouseEvent> decode_sgr(std::string_view body) {
    const char final = body.back();
    body.remove_suffix(1);
    int numbers[3] = {};
    for (int n = 0; n < 3; ++n) {
        const char* end = body.data() + body.size();
        auto [next, error] = std::from_chars(body.data(), end, numbers[n]);
        if (error != std::errc() || next == body.data()) return std::nullopt;
        body.remove_prefix(static_cast<std::size_t>(next - body.data()));
        if (n < 2) {
            if (body.empty() || body.front() != ';') return std::nullopt;
            body.remove_prefix(1);
        }
    }
    if (!body.empty()) return std::nullopt;
    return event_for(numbers[0], final == 'm', numbers[1] - 1, numbers[2] - 1);
}

}  // namespace

ReportState report_state(MouseProtocol protocol, std::string_view body) {
    if (protocol == MouseProtocol::X10) {
        if (body.size() < 3) return ReportState::Partial;
        return body.size() == 3 ? ReportState::Complete : ReportState::Invalid;
    }
    for (std::size_t k = 0; k < body.size(); ++k) {
        const char c = body[k];
        if ((c == 'M' || c == 'm') && k + 1 == body.size()) return ReportState::Complete;
        if (!(c >= '0' && c <= '9') && c != ';') return ReportState::Invalid;
    }
    return body.size() < kLongestSgrBody ? ReportState::Partial : ReportState::Invalid;
}

std::optional<MouseEvent> decode_mouse_report(MouseProtocol protocol, std::string_view body) {
    if (report_state(protocol, body) != ReportState::Complete) return std::nullopt;
    if (protocol == MouseProtocol::Sgr) return decode_sgr(body);
    const auto byte = [&](std::size_t k) { return static_cast<int>(std::uint8_t(body[k])); };
    const int button = byte(0) - 32;
    if (button < 0) return std::nullopt;
    // A release names no button; it is taken as the first button's.
    const bool release = (button & ~kModifierBits) == kX10Release;
    return event_for(release ? button & ~kX10Release : button, release, byte(1) - 33, byte(2) - 33);
}

}  // namespace ironmarch::terminal
