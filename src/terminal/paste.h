// A bracketed paste as it arrives: its text kept as far as a text box can take it, the rest
// counted and dropped as it comes, and its end found: the end marker, a pause with no bytes,
// or its cap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "forms/cell.h"
#include "forms/event.h"

namespace ironmarch::terminal {

class Paste {
  public:
    // No text box is wider than the screen: a paste keeps its first this many characters.
    static constexpr std::size_t kKeptCharacters = forms::kScreenCols;
    // A paste whose end marker never comes ends after this pause without bytes...
    static constexpr forms::Millis kPause{250};
    // ... or after this many bytes; what follows is input again.
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

    explicit Paste(bool utf8 = true) : utf8_(utf8) {}

    // The start marker came at now.
    void begin(forms::Millis now);
    bool active() const { return active_; }
    // Takes the paste's bytes from the front of bytes, which came at now, and returns how many
    // it took: all of them while the paste goes on. When it ends, its text is in ended.
    std::size_t feed(std::string_view bytes, forms::Millis now,
                     std::optional<forms::PasteEvent>& ended);
    // While a paste goes on: when it ends for want of bytes.
    std::optional<forms::Millis> deadline() const;
    // At or after the deadline: the paste ends; the bytes it held back as a possible start of
    // the end marker go to rest, to be decoded as input.
    std::optional<forms::PasteEvent> expire(forms::Millis now, std::string& rest);

    // Bytes of the paste dropped so far: beyond what is kept, and control characters.
    std::size_t dropped() const { return dropped_; }

  private:
    void keep(std::string_view bytes);
    forms::PasteEvent end();

    bool utf8_;
    bool active_ = false;
    forms::Millis last_{0};  // when the last bytes came
    std::string kept_;       // the text's bytes, controls left out, at most what can be kept
    std::string held_;       // a tail that may be the start of the end marker
    std::size_t bytes_ = 0;  // bytes of the paste so far
    std::size_t dropped_ = 0;
};

}  // namespace ironmarch::terminal
