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
#include <variant>
#include <vector>

#include "forms/event.h"
#include "terminal/paste.h"

namespace ironmarch::terminal {

// The terminal's answer to a mode query (DECRPM): 1 set, 2 reset, 3 and 4 permanently so,
// 0 not recognised.
struct ModeReport {
    int mode = 0;
    int value = 0;
    bool operator==(const ModeReport&) const = default;
};

// Mouse events come in 0-based terminal cells: the caller removes any centring.
using Input = std::variant<forms::KeyEvent, forms::MouseEvent, forms::PasteEvent, ModeReport>;

// A key string from the terminal description and the key it stands for.
struct KeyString {
    std::string bytes;
    forms::KeyEvent key;
};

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
    enum class Match { Complete, Partial };
    struct Step {
        Match match = Match::Complete;
        std::size_t length = 0;  // bytes used, for a complete match
        std::optional<Input> input;
        bool paste_start = false;
    };

    void decode(std::vector<Input>& out, forms::Millis now);
    void expire_paste(std::vector<Input>& out, forms::Millis now);
    Step step(std::string_view bytes) const;
    Step escape(std::string_view bytes) const;
    std::optional<Step> table_key(std::string_view bytes, bool& partial) const;
    Step utf8_text(std::string_view bytes) const;

    std::vector<KeyString> keys_;
    bool utf8_;
    std::string pending_;     // bytes not yet decoded
    forms::Millis since_{0};  // when the bytes held back arrived
    Paste paste_;
};

}  // namespace ironmarch::terminal
