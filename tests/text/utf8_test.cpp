/*
 * Decodes byte strings, well-formed and malformed, into code points and, where nothing had to be
 * replaced, encodes them back into the same bytes.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include "support/test_case.h"
namespace ironmarch::text {
namespace {

TEST(Utf8, InvalidBytesBecomeOnePlaceholderEach) {
    const testing::TestCase<std::string, std::u32string> cases[] = {
        {"GAME1.SAV", U"GAME1.SAV"},
        {"\xc3\xa9t\xc3\xa9.SAV", U"été.SAV"},
        {"a\xff"
         "b",
         U"a\uFFFDb"},
        {"\xc3", U"\uFFFD"},                      // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\x1b]0;x\x07", U"\x1b]0;x\x07"},        // control characters stay for the backend to mask
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_utf8(c.in), c.out) << c;
        // A placeholder does not tell which byte it stands for: \xc3 and \xff both decode to
        // U+FFFD, so such input cannot round-trip.
        if (c.out.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(encode_utf8(c.out), c.in);
        }
    }
}

}  // namespace
}  // namespace ironmarch::text
