// The grammar of the terminal's control sequences, CSI (ESC [) and SS3 (ESC O), read once
// into a value that the named decoders dispatch on.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ironmarch::terminal {

// ESC, the lead byte, a private marker (CSI only), parameter bytes, intermediate bytes and
// one final byte. The views point into the bytes read.
struct ControlSequence {
    char lead = 0;    // '[' for CSI, 'O' for SS3
    char marker = 0;  // '<', '=', '>' or '?' right after CSI's '[', or 0
    std::string_view parameters;
    std::string_view intermediates;
    char final = 0;
    std::size_t length = 0;  // bytes from the Esc through the final byte
};

// What the head of some bytes starting with ESC [ or ESC O holds: a whole sequence, the
// beginning of one, or bytes that cannot be one (too long, or cut short by a byte that
// cannot belong to it), which are dropped up to where the sequence broke off.
struct SequenceRead {
    enum class State { Whole, Partial, Malformed };
    State state = State::Partial;
    ControlSequence sequence;  // when Whole
    std::size_t dropped = 0;   // when Malformed
};

SequenceRead read_control_sequence(std::string_view bytes);

// The numbers of a sequence's parameters; an empty one is 0. Sub-parameters (after ':')
// are ignored.
std::vector<int> parameter_numbers(std::string_view parameters);

}  // namespace ironmarch::terminal
