// UTF-8, the one codec of the editor's text: file names and what the terminal reads and
// shows. Invalid bytes never pass for characters: overlong forms, surrogates and values past
// U+10FFFF are not characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ironmarch::text {

// The number of bytes of the sequence a byte starts: 1 for ASCII, 2 to 4 for a lead byte, 0
// for a byte that starts none.
std::size_t sequence_length(unsigned char lead);

struct Decoded {
    char32_t ch;
    std::size_t length;
};
// The character of the whole, valid sequence at the start of bytes; nothing when the bytes
// start none (or are cut short).
std::optional<Decoded> decode_one(std::string_view bytes);

// Decodes text; every byte that starts no valid sequence becomes U+FFFD, so a file name of any
// bytes can be shown without losing the place of its characters.
std::u32string decode_utf8(std::string_view bytes);

// Appends one character's bytes.
void append_utf8(std::string& out, char32_t c);
std::string encode_utf8(std::u32string_view text);

}  // namespace ironmarch::text
