// UTF-8 conversion for the end-to-end tests: the screen holds code points, tests are written in
// UTF-8 literals.
#pragma once

#include <string>
#include <string_view>

namespace ironmarch::e2e {

// Encodes code points as UTF-8; a value that is not a Unicode scalar becomes U+FFFD.
std::string to_utf8(std::u32string_view text);

// Decodes UTF-8; every byte that does not start a valid sequence becomes U+FFFD.
std::u32string from_utf8(std::string_view text);

}  // namespace ironmarch::e2e
