// The terminal's input bytes turned into the kit's events: keys, mouse reports, pastes.
//
// Pure: bytes and the time they arrived go in, events come out. Bytes that may still begin
// a longer sequence are held back until more arrive or the deadline passes; a lone Esc
// becomes the Esc key 25 ms after it came. Sequences that are malformed or cut short are
// dropped without losing the bytes that follow them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/event.h"
#include "terminal/input.h"
#include "terminal/paste.h"
#include "terminal/sequence_decoders.h"
#include "terminal/terminfo.h"

namespace ironmarch::terminal {

class InputDecoder {
  public:
    // How long a lone Esc waits for the rest of a sequence before it is the Esc key, and
    // how long a started sequence may take to come whole.
    static constexpr forms::Millis kEscWait{25};
    static constexpr forms::Millis kSequenceWait{50};

    // keys: the terminal description's key strings, tried before the usual xterm and VT
    // forms. utf8: whether bytes above 127 are UTF-8 text (otherwise they are dropped).
    explicit InputDecoder(std::vector<KeyString> keys = {}, bool utf8 = true);

    std::vector<Input> feed(std::string_view bytes, forms::Millis now);
    // When the bytes held back must be decided on without more input, or a paste ends for
    // want of bytes; nullopt when nothing waits.
    std::optional<forms::Millis> deadline() const;
    // At or after the deadline: a lone Esc becomes the Esc key, anything else held back is
    // dropped, a paste ends with what it held. Before it, nothing happens.
    std::vector<Input> expire(forms::Millis now);

  private:
    void decode(std::vector<Input>& out, forms::Millis now);
    void expire_paste(std::vector<Input>& out, forms::Millis now);
    // The chain of decoders over the bytes at the head of the input.
    Answer step(std::string_view bytes) const;
    Answer escape(std::string_view bytes) const;
    Answer terminfo_key(std::string_view bytes, const Answer& usual) const;
    Answer utf8_text(std::string_view bytes) const;

    std::vector<KeyString> keys_;
    bool utf8_;
    std::string pending_;     // bytes not yet decoded
    forms::Millis since_{0};  // when the bytes held back arrived
    Paste paste_;
};

}  // namespace ironmarch::terminal
