/*
 * Translates a browser key by a fixed order of tests. Alt and Meta combinations are turned away
 * first, then Ctrl combinations are settled, then single characters, and last the named keys. The
 * order matters: a letter held with Ctrl must be taken as a command before it could pass as typed
 * text.
 */
#include "web/key_map.h"

#include <array>
#include <utility>

#include "text/utf8.h"

namespace ironmarch::web {
namespace {

using forms::Key;
using forms::KeyEvent;

constexpr std::array<std::pair<std::string_view, Key>, 14> kNamed = {{
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Insert", Key::Insert},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
}};

std::optional<Key> named(std::string_view key) {
    for (const auto& [name, value] : kNamed)
        if (name == key) return value;
    // A lone F has one byte and is left to be a character. For F12 the digits give n = 1, then 12,
    // and the result is Key::F1 + 11, so the twelve function keys must stand in sequence in Key.
    // F0 and F13 give nothing.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (char c : key.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
    return std::nullopt;
}

// The one character a key value holds; nothing for a name or several characters.
std::optional<char32_t> single_character(std::string_view key) {
    const std::u32string text = text::decode_utf8(key);
    // A name such as Enter decodes to five characters and is refused here, which is what sends it
    // on to named().
    if (text.size() != 1 || text[0] < 0x20 || text[0] == 0x7F) return std::nullopt;
    return text[0];
}

std::optional<KeyEvent> control_key(char32_t ch, bool shift) {
    // Setting bit 0x20 makes an ASCII capital small, 0x5A (Z) becoming 0x7A (z), so Shift and Caps
    // Lock do not hide a command.
    switch (ch | 0x20) {
        case U'u':
            return KeyEvent{Key::CtrlU};
        case U'r':
        case U'y':
            return KeyEvent{Key::CtrlR};
        case U'z':
            return KeyEvent{shift ? Key::CtrlR : Key::CtrlU};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyEvent> key_event(std::string_view key, unsigned modifiers) {
    const bool shift = modifiers & kShift;
    if (modifiers & (kAlt | kMeta)) return std::nullopt;
    const std::optional<char32_t> ch = single_character(key);
    // Ctrl with a named key, or with a letter that has no command, gives nothing.
    if (modifiers & kCtrl) return ch ? control_key(*ch, shift) : std::nullopt;
    // A character comes as the terminal gives it: the character itself, without the Shift
    // that typed it.
    if (ch) return KeyEvent{Key::Character, *ch};
    const std::optional<Key> name = named(key);
    if (!name) return std::nullopt;
    // Shift-Tab is a key of its own; the other named keys carry Shift as a flag.
    if (*name == Key::Tab && shift) return KeyEvent{Key::BackTab};
    return KeyEvent{*name, 0, shift};
}

}  // namespace ironmarch::web
