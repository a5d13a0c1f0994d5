#include "terminal/control_sequence.h"

#include <algorithm>
#include <charconv>

namespace ironmarch::terminal {
namespace {

// Longer control sequences than this are no input a terminal sends: dropped.
constexpr std::size_t kLongestSequence = 256;

}  // namespace

SequenceRead read_control_sequence(std::string_view bytes) {
    using State = SequenceRead::State;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    ControlSequence s;
    s.lead = bytes[1];
    std::size_t k = 2;
    if (s.lead == '[' && k < bytes.size() && at(k) >= 0x3C && at(k) <= 0x3F)
        s.marker = static_cast<char>(at(k++));
    // The scans stop at the longest length, so that the bytes dropped are the same however
    // the sequence was split between reads.
    const std::size_t end = std::min(bytes.size(), kLongestSequence);
    const std::size_t params_start = k;
    while (k < end && at(k) >= 0x30 && at(k) <= 0x3F) ++k;
    const std::size_t params_end = k;
    while (k < end && at(k) >= 0x20 && at(k) <= 0x2F) ++k;
    if (k >= kLongestSequence) return {State::Malformed, {}, k};
    if (k == bytes.size()) return {State::Partial, {}, 0};
    // Cut short by a byte that cannot be part of it: dropped up to that byte.
    if (at(k) < 0x40 || at(k) > 0x7E) return {State::Malformed, {}, k};
    s.parameters = bytes.substr(params_start, params_end - params_start);
    s.intermediates = bytes.substr(params_end, k - params_end);
    s.final = bytes[k];
    s.length = k + 1;
    return {State::Whole, s, 0};
}

std::vector<int> parameter_numbers(std::string_view params) {
    std::vector<int> out;
    while (true) {
        const std::size_t end = std::min(params.find(';'), params.size());
        std::string_view field = params.substr(0, end);
        field = field.substr(0, std::min(field.find(':'), field.size()));
        int n = 0;
        std::from_chars(field.data(), field.data() + field.size(), n);
        out.push_back(n);
        if (end == params.size()) break;
        params.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace ironmarch::terminal
