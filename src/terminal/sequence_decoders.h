// The decoders of the input chain. Each looks at the bytes at the head of the input and
// answers: done (this many bytes give this input, or nothing), need more bytes, or not
// mine. These take the sequence that the CSI / SS3 reader read and the bytes it came from
// (two of the forms go on past the sequence's final byte).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "terminal/control_sequence.h"
#include "terminal/input.h"

namespace ironmarch::terminal {

struct Answer {
    enum class Match { Done, NeedMore, NotMine };
    Match match = Match::NotMine;
    std::size_t length = 0;  // bytes used, when done
    std::optional<Input> input;
    bool paste_start = false;  // the bytes began a bracketed paste

    static Answer done(std::size_t length) {
        Answer a;
        a.match = Match::Done;
        a.length = length;
        return a;
    }
    template <class I>
    static Answer done(std::size_t length, I&& input) {
        Answer a = done(length);
        a.input = std::forward<I>(input);
        return a;
    }
    static Answer need_more() {
        Answer a;
        a.match = Match::NeedMore;
        return a;
    }
    static Answer not_mine() { return Answer(); }
};

// CSI M and three raw bytes: button + 32, column + 33, row + 33.
Answer decode_x10_mouse(const ControlSequence& s, std::string_view bytes);
// The Linux console's F1 to F5: CSI [ and a letter A to E.
Answer decode_console_keys(const ControlSequence& s, std::string_view bytes);
// CSI < button ; column ; row, then M for a press or m for a release.
Answer decode_sgr_mouse(const ControlSequence& s, std::string_view bytes);
// The answer to a mode query: CSI ? mode ; value $ y.
Answer decode_mode_report(const ControlSequence& s, std::string_view bytes);
// The start of a bracketed paste: CSI 200 ~.
Answer decode_paste_start(const ControlSequence& s, std::string_view bytes);
// The usual xterm and VT forms of the keys: cursor and editing keys, F1 to F12, Enter of
// the keypad, Shift-Tab, with Shift from xterm's modifier parameter.
Answer decode_keys(const ControlSequence& s, std::string_view bytes);

// The decoders above in turn; a sequence that none of them takes is dropped whole.
Answer decode_sequence(const ControlSequence& s, std::string_view bytes);

}  // namespace ironmarch::terminal
