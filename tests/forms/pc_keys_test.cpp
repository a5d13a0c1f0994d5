/*
 * Runs pc_key_code over a table of key events and compares each result with the code listed beside
 * it; a failing row prints itself.
 */
#include <gtest/gtest.h>

#include "forms/pc_keys.h"
#include "support/event_printing.h"
#include "support/test_case.h"

namespace ironmarch::forms {
namespace {

TEST(PcKeyCode, KeysGiveTheirPcCodes) {
    // Letters give the code of their capital, so 'a' gives 65 just as 'Z' gives 90. A character
    // without a code, such as 'é', gives 0.
    const testing::TestCase<KeyEvent, int> cases[] = {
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
    for (const auto& c : cases) EXPECT_EQ(pc_key_code(c.in), c.out) << c;
}

}  // namespace
}  // namespace ironmarch::forms
