// Text helpers of the kit: UTF-8 and the names of files as the system gives them.
#pragma once

#include <string>
#include <string_view>

namespace ironmarch::forms {

// Decodes UTF-8; every byte that is not part of a valid sequence becomes U+FFFD, so a
// file name of any bytes can be shown without losing the place of its characters.
std::u32string decode_utf8(std::string_view bytes);
std::string encode_utf8(std::u32string_view text);

// Case-insensitive match of a DOS-style pattern with '*' and '?' against a name.
bool matches_pattern(std::string_view pattern, std::string_view name);

// Orders names as a listing shows them: case-insensitive first, then by their bytes.
bool listing_less(std::string_view a, std::string_view b);

}  // namespace ironmarch::forms
