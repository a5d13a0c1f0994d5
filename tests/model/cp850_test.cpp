/*
 * Checks the conversion between code page bytes and Unicode and the case mapping on bytes. Chosen
 * characters and pairs are compared with literals, and loops over all 256 bytes test what must
 * hold for the tables as a whole, such as round trips and symmetric case pairs. Two tests take
 * their expectations for the upper half from iconv, one of them also from towupper and towlower,
 * so they fail on a machine without a CP850 converter or, for the latter, a C.UTF-8 locale.
 */
#include "model/cp850.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <clocale>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

#include "support/test_case.h"
namespace ironmarch::model {
namespace {

TEST(Cp850, ControlBytesDecodeAsTheirPcGlyphsAndByteZeroAsABlank) {
    const std::u32string glyphs = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    // The loop indexes the string with each byte below 32, so a wrong length has to stop the test
    // first.
    ASSERT_EQ(glyphs.size(), 32u);
    for (int b = 0; b < 32; ++b) {
        EXPECT_EQ(cp850_to_unicode(static_cast<std::uint8_t>(b)),
                  glyphs[static_cast<std::size_t>(b)])
            << b;
    }
    // Byte 127 draws a glyph of its own, which is why the loop over the bytes that equal ASCII
    // ends at 126.
    EXPECT_EQ(cp850_to_unicode(127), U'⌂');
    for (int b = 32; b < 127; ++b) {
        EXPECT_EQ(cp850_to_unicode(static_cast<std::uint8_t>(b)), static_cast<char32_t>(b)) << b;
    }
}

TEST(Cp850, UpperHalfDecodesAsCodePage850) {
    const testing::TestCase<std::uint8_t, char32_t> cases[] = {
        {0x80, U'Ç'}, {0x82, U'é'}, {0x8E, U'Ä'}, {0x9B, U'ø'}, {0x9D, U'Ø'}, {0x9E, U'×'},
        {0x9F, U'ƒ'}, {0xA4, U'ñ'}, {0xB0, U'░'}, {0xB3, U'│'}, {0xC9, U'╔'}, {0xD5, U'ı'},
        {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF2, U'‗'}, {0xF4, U'¶'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp850_to_unicode(c.in), c.out) << int{c.in};
    }
}

TEST(Cp850, EveryByteRoundTripsExceptTheThreeThatShareAGlyph) {
    // Byte 0 draws a blank, 20 and 21 draw the letters 0xF4 and 0xF5.
    const std::array<std::pair<int, int>, 3> shared = {{{0x00, 0x20}, {0x14, 0xF4}, {0x15, 0xF5}}};
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        seen.insert(cp850_to_unicode(byte));
        // Where two bytes share a character, encoding picks the higher one: byte 0x14 decodes to
        // the paragraph sign, which encodes as 0xF4. Bytes outside the shared table must come back
        // unchanged.
        int expected = b;
        for (auto [from, to] : shared) {
            if (b == from) expected = to;
        }
        EXPECT_EQ(cp850_from_unicode(cp850_to_unicode(byte)), expected) << b;
    }
    // The three shared glyphs leave 253 distinct characters; one more collision would make the set
    // smaller.
    EXPECT_EQ(seen.size(), 256u - shared.size());
}

TEST(Cp850, CharactersOutsideTheCodePageHaveNoByte) {
    // U+0000 has no byte because byte 0 decodes to a blank, and U+0080 shows that code points are
    // looked up and not merely narrowed to a byte.
    for (char32_t ch : {U'\0', U'€', U'Ÿ', U'ł', U'\u0080', U'\U0001F600'}) {
        EXPECT_EQ(cp850_from_unicode(ch), std::nullopt) << static_cast<unsigned>(ch);
    }
}

TEST(Cp850, CasePairsConvertBothWays) {
    struct Pair {
        std::uint8_t upper;
        std::uint8_t lower;
    };
    const Pair pairs[] = {
        {'A', 'a'},   {'Z', 'z'},   {0x90, 0x82}, {0x8E, 0x84}, {0xA5, 0xA4}, {0x9D, 0x9B},
        {0x80, 0x87}, {0x9A, 0x81}, {0x99, 0x94}, {0x92, 0x91}, {0xB7, 0x85}, {0xE8, 0xE7},
        {0xED, 0xEC}, {0xC7, 0xC6}, {0xD1, 0xD0}, {0xE9, 0xA3},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(int{p.upper});
        EXPECT_EQ(cp850_upper(p.lower), p.upper);
        EXPECT_EQ(cp850_lower(p.upper), p.lower);
        EXPECT_EQ(cp850_upper(p.upper), p.upper);
        EXPECT_EQ(cp850_lower(p.lower), p.lower);
    }
}

TEST(Cp850, BytesWithoutACasePartnerStayAsTheyAre) {
    // ß, ÿ, ƒ, µ and the dotless i have no partner in the code page.
    for (std::uint8_t byte :
         {std::uint8_t{0xE1}, std::uint8_t{0x98}, std::uint8_t{0x9F}, std::uint8_t{0xE6},
          std::uint8_t{0xD5}, std::uint8_t{'7'}, std::uint8_t{'?'}, std::uint8_t{' '},
          std::uint8_t{0xB0}, std::uint8_t{0x00}, std::uint8_t{0x01}}) {
        EXPECT_EQ(cp850_upper(byte), byte) << int{byte};
        EXPECT_EQ(cp850_lower(byte), byte) << int{byte};
    }
}

TEST(Cp850, CaseConversionIsAPairingOverAllBytes) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const std::uint8_t upper = cp850_upper(byte);
        const std::uint8_t lower = cp850_lower(byte);
        SCOPED_TRACE(b);
        EXPECT_TRUE(upper == byte || lower == byte);  // never both changed
        if (upper != byte) {
            // Converting back must lead to the starting byte, so two lower-case bytes cannot share
            // one upper-case byte.
            EXPECT_EQ(cp850_lower(upper), byte);
        }
        if (lower != byte) {
            EXPECT_EQ(cp850_upper(lower), byte);
        }
    }
}

// The character of each byte 0x80 to 0xFF as the C library's own CP850 converter
// gives it: a reference written apart from the editor's table.
std::array<char32_t, 128> reference_upper_half() {
    std::array<char32_t, 128> chars{};
    // Naming the byte order keeps iconv from putting a byte order mark in front, so four bytes of
    // output are enough for one character.
    iconv_t cd = ::iconv_open("UTF-32LE", "CP850");
    // Without a converter the array stays all zero. Callers detect this by element 0, which
    // otherwise holds the character of byte 0x80, 0xC7.
    if (cd == reinterpret_cast<iconv_t>(-1)) return chars;
    for (int b = 0x80; b < 0x100; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[4] = {};
        // iconv moves both pointers and lowers both counts, so they are set up anew for each byte.
        // A byte it cannot convert leaves its element at zero.
        char* in_p = &in;
        char* out_p = reinterpret_cast<char*>(out);
        std::size_t in_left = 1, out_left = sizeof out;
        if (::iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<std::size_t>(-1)) {
            // Joining the bytes from low to high makes the result independent of the machine's
            // byte order: C7 00 00 00 gives 0xC7.
            chars[static_cast<std::size_t>(b - 0x80)] = static_cast<char32_t>(
                out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24);
        }
    }
    ::iconv_close(cd);
    return chars;
}

TEST(Cp850, UpperHalfMatchesTheCLibrarysCodePage) {
    const auto reference = reference_upper_half();
    ASSERT_NE(reference[0], 0u) << "no CP850 converter";
    for (int b = 0x80; b < 0x100; ++b) {
        const char32_t ch = reference[static_cast<std::size_t>(b - 0x80)];
        EXPECT_EQ(cp850_to_unicode(static_cast<std::uint8_t>(b)), ch) << b;
        EXPECT_EQ(cp850_from_unicode(ch), b) << b;
    }
}

TEST(Cp850, EveryCasePairOfTheUpperHalfAsUnicodeHasIt) {
    // Two bytes of the upper half are a pair when Unicode's case mapping takes one to
    // the other; a letter whose partner lies outside the upper half (the dotless i
    // and I, ÿ and Ÿ, µ and Μ) has none in the code page.
    const auto reference = reference_upper_half();
    ASSERT_NE(reference[0], 0u) << "no CP850 converter";
    // The name is copied because a later setlocale call may overwrite the storage the pointer
    // refers to.
    const std::string old_locale = std::setlocale(LC_CTYPE, nullptr);
    // The wide case functions follow LC_CTYPE, and the plain "C" locale need not map accented
    // letters.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    auto byte_of = [&](char32_t ch) -> int {
        for (int k = 0; k < 128; ++k)
            if (reference[static_cast<std::size_t>(k)] == ch) return 0x80 + k;
        return -1;
    };
    int pairs = 0;
    for (int b = 0x80; b < 0x100; ++b) {
        const auto ch = static_cast<std::wint_t>(reference[static_cast<std::size_t>(b - 0x80)]);
        const int upper = byte_of(static_cast<char32_t>(std::towupper(ch)));
        const int lower = byte_of(static_cast<char32_t>(std::towlower(ch)));
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(cp850_upper(byte), upper >= 0 ? upper : b) << b;
        EXPECT_EQ(cp850_lower(byte), lower >= 0 ? lower : b) << b;
        // Each pair is counted once, from its lower-case byte: 0x82 finds its capital at 0x90 and
        // counts, while 0x90 finds itself and does not.
        if (upper >= 0 && upper != b) ++pairs;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, old_locale.c_str());
    EXPECT_EQ(pairs, 30);  // the accented letters with both cases in the code page
    for (int b = 0; b < 0x80; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(cp850_upper(byte), b >= 'a' && b <= 'z' ? b - 32 : b) << b;
        EXPECT_EQ(cp850_lower(byte), b >= 'A' && b <= 'Z' ? b + 32 : b) << b;
    }
}

TEST(Cp850, DecodesASpanByteForByte) {
    // The zero byte does not end the text: it becomes a blank, and six bytes give six characters.
    const std::vector<std::uint8_t> bytes = {'O', 0x00, 0x82, 0x01, 0x7F, 0xDB};
    EXPECT_EQ(cp850_decode(bytes), U"O é☺⌂█");
    EXPECT_EQ(cp850_decode({}), U"");
}

}  // namespace
}  // namespace ironmarch::model
