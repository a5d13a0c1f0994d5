/*
 * Finds a character's glyph number by binary search and returns that glyph's rows, falling back to
 * one shared glyph.
 */
#include "web/font.h"

#include <algorithm>
#include <iterator>

namespace ironmarch::web {
namespace {

struct GlyphCode {
    char32_t code;
    int glyph;
};

#include "web_font.inc"

const GlyphCode* find(char32_t ch) {
    const auto* end = std::end(kGlyphCodes);
    // The search needs kGlyphCodes in ascending order of code; an entry out of place may not be
    // found.
    const auto* at = std::lower_bound(std::begin(kGlyphCodes), end, ch,
                                      [](const GlyphCode& g, char32_t c) { return g.code < c; });
    return at != end && at->code == ch ? at : nullptr;
}

bool control(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

}  // namespace

bool has_glyph(char32_t ch) {
    return !control(ch) && find(ch) != nullptr;
}

const std::uint8_t* glyph_rows(char32_t ch) {
    // Looked up once, at the first call; the table must hold U+FFFD.
    static const GlyphCode* const replacement = find(U'\uFFFD');
    const GlyphCode* code = control(ch) ? nullptr : find(ch);
    return kGlyphRows[(code ? code : replacement)->glyph];
}

}  // namespace ironmarch::web
