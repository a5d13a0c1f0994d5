/*
 * Checks that decoding UTF-8 replaces malformed bytes with placeholders, that encoding restores
 * text which lost nothing, and that key events map to their integer codes.
 */
#include <gtest/gtest.h>

#include "forms/event.h"
#include "forms/text.h"

namespace ironmarch::forms {
namespace {

TEST(Utf8, InvalidBytesBecomeOnePlaceholderEach) {
    // The row with FF splits its literal because a hex escape takes in all hex digits that follow
    // and would swallow the b.
    struct Case {
        std::string bytes;
        std::u32string text;
    } cases[] = {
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
        EXPECT_EQ(decode_utf8(c.bytes), c.text) << c.bytes;
        // A placeholder does not tell which byte it replaced, so only text without one can be
        // encoded back to the same bytes.
        if (c.text.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(encode_utf8(c.text), c.bytes);
        }
    }
}

TEST(PcKeyCode, KeysGiveTheirPcCodes) {
    // Named keys leave the character out; only Key::Character rows set it.
    struct Case {
        KeyEvent key;
        int code;
    } cases[] = {
        {{Key::Character, U'0'}, 48},
        {{Key::Character, U'9'}, 57},
        {{Key::Character, U':'}, 58},
        {{Key::Character, U'a'}, 65},
        {{Key::Character, U'Z'}, 90},
        {{Key::Character, U' '}, 32},
        {{Key::Character, U'é'}, 0},
        {{Key::Enter}, 13},
        {{Key::Escape}, 27},
        {{Key::Tab}, 9},
        {{Key::Backspace}, 8},
        {{Key::Left}, 37},
        {{Key::Up}, 38},
        {{Key::Right}, 39},
        {{Key::Down}, 40},
        {{Key::Delete}, 46},
        {{Key::Home}, 36},
        {{Key::End}, 35},
        {{Key::F1}, 112},
        {{Key::F10}, 121},
        {{Key::F12}, 123},
    };
    for (const auto& c : cases) EXPECT_EQ(pc_key_code(c.key), c.code) << static_cast<int>(c.key.ch);
}

}  // namespace
}  // namespace ironmarch::forms
