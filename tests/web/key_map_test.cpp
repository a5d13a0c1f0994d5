/*
 * Checks key_event, which turns a browser's key name and a set of modifier bits into a terminal
 * key event, or into nothing. Two tables drive it: plain and shifted keys first, then keys held
 * with Ctrl, Alt or Meta. The loops use EXPECT_EQ, so a wrong row is reported with its key and
 * modifiers while the rows after it still run.
 */
#include "web/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ironmarch::web {
namespace {

using forms::Key;
using forms::KeyEvent;

struct KeyCase {
    std::string key;
    unsigned modifiers;
    // An empty optional means that the key must give no event at all.
    std::optional<KeyEvent> expected;
};

TEST(KeyMap, BrowserKeysAreTheTerminalsKeys) {
    // One code point is typed text, however many bytes it takes: c3 a9 gives U+00E9. Two letters
    // that name no key, such as "ab", and the control code 7f give nothing.
    const std::vector<KeyCase> cases = {
        {"a", 0, KeyEvent{Key::Character, U'a'}},
        {"A", kShift, KeyEvent{Key::Character, U'A'}},  // as typed, without the Shift
        {"?", kShift, KeyEvent{Key::Character, U'?'}},
        {"-", 0, KeyEvent{Key::Character, U'-'}},
        {" ", 0, KeyEvent{Key::Character, U' '}},
        {"7", 0, KeyEvent{Key::Character, U'7'}},
        {"\xc3\xa9", 0, KeyEvent{Key::Character, U'\u00e9'}},
        {"Enter", 0, KeyEvent{Key::Enter}},
        {"Escape", 0, KeyEvent{Key::Escape}},
        {"Tab", 0, KeyEvent{Key::Tab}},
        {"Tab", kShift, KeyEvent{Key::BackTab}},
        {"Backspace", 0, KeyEvent{Key::Backspace}},
        {"Delete", 0, KeyEvent{Key::Delete}},
        {"Insert", 0, KeyEvent{Key::Insert}},
        {"ArrowLeft", 0, KeyEvent{Key::Left}},
        {"ArrowRight", kShift, KeyEvent{Key::Right, 0, true}},  // Shift moves the view
        {"ArrowUp", 0, KeyEvent{Key::Up}},
        {"ArrowDown", kShift, KeyEvent{Key::Down, 0, true}},
        {"Home", 0, KeyEvent{Key::Home}},
        {"End", 0, KeyEvent{Key::End}},
        {"PageUp", 0, KeyEvent{Key::PageUp}},
        {"PageDown", 0, KeyEvent{Key::PageDown}},
        {"F1", 0, KeyEvent{Key::F1}},
        {"F10", 0, KeyEvent{Key::F10}},
        {"F12", 0, KeyEvent{Key::F12}},
        {"F13", 0, std::nullopt},
        {"Fx", 0, std::nullopt},
        {"Shift", kShift, std::nullopt},
        {"Unidentified", 0, std::nullopt},
        {"ab", 0, std::nullopt},
        {"\x7f", 0, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_event(c.key, c.modifiers), c.expected) << c.key << " " << c.modifiers;
}

TEST(KeyMap, CtrlGivesUndoAndRedoOnly) {
    // The whole set of modifiers counts: u gives CtrlU with Ctrl, but nothing with Alt or with
    // Ctrl and Alt together. Shift turns Ctrl+z from CtrlU into CtrlR, while r gives CtrlR either
    // way.
    const std::vector<KeyCase> cases = {
        {"u", kCtrl, KeyEvent{Key::CtrlU}},
        {"r", kCtrl, KeyEvent{Key::CtrlR}},
        {"R", kCtrl | kShift, KeyEvent{Key::CtrlR}},
        {"z", kCtrl, KeyEvent{Key::CtrlU}},
        {"Z", kCtrl | kShift, KeyEvent{Key::CtrlR}},
        {"y", kCtrl, KeyEvent{Key::CtrlR}},
        {"c", kCtrl, std::nullopt},  // the browser's own
        {"w", kCtrl, std::nullopt},
        {"Enter", kCtrl, std::nullopt},
        {"u", kAlt, std::nullopt},
        {"a", kMeta, std::nullopt},
        {"u", kCtrl | kAlt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_event(c.key, c.modifiers), c.expected) << c.key << " " << c.modifiers;
}

}  // namespace
}  // namespace ironmarch::web
