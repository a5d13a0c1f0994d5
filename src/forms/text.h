// Text helpers of the kit: UTF-8, so that names of any bytes can be shown.
#pragma once

#include <string>
#include <string_view>

namespace ironmarch::forms {

// Decodes UTF-8; every byte that is not part of a valid sequence becomes U+FFFD, so a
// file name of any bytes can be shown without losing the place of its characters.
std::u32string decode_utf8(std::string_view bytes);
std::string encode_utf8(std::u32string_view text);
// Appends one character's UTF-8 bytes.
void append_utf8(std::string& out, char32_t c);

}  // namespace ironmarch::forms
