// The PC's glyphs for the page: an 8 x 16 bitmap for each character a cell can hold.
#pragma once

#include <cstdint>

namespace ironmarch::web {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// The 16 rows of a character's glyph, the leftmost pixel in the top bit. A character the font
// has no glyph for, a control character among them, gets the replacement character's glyph:
// nothing from a file name or a saved game draws outside its cell or as anything but a glyph.
const std::uint8_t* glyph_rows(char32_t ch);

// Whether the font holds a glyph of its own for the character.
bool has_glyph(char32_t ch);

}  // namespace ironmarch::web
