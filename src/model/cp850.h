// Code page 850, the PC character set in which a saved game stores its text.
//
// Decoding covers all 256 bytes: the control bytes 1 to 31 and 127 as the glyphs
// the PC screen draws for them, byte 0 as a blank (the screen draws it so), the
// rest as the characters of code page 850. Encoding is the inverse; the blank is
// always 0x20, never byte 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ironmarch::model {

char32_t cp850_to_unicode(std::uint8_t byte);

// The byte that shows ch, or nothing when code page 850 has no such character.
// The pilcrow and the section sign are drawn both for the control bytes 20 and 21
// and for the letters 0xF4 and 0xF5; they encode as the letters.
std::optional<std::uint8_t> cp850_from_unicode(char32_t ch);

// Letter case by the upper/lower pairs of code page 850, accented letters
// included; a byte without a partner (ß, ÿ, µ, the dotless i, digits ...) is
// returned unchanged.
std::uint8_t cp850_upper(std::uint8_t byte);
std::uint8_t cp850_lower(std::uint8_t byte);

// Every byte decoded, in order; the result has as many characters as bytes.
std::u32string cp850_decode(std::span<const std::uint8_t> bytes);

}  // namespace ironmarch::model
