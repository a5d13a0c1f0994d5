/*
 * Decodes the same bytes in different slices, each time with a fresh decoder, and aborts unless
 * the events are equal. The events of the unsliced run are then checked one by one for impossible
 * values. The abort is what makes a fuzzer record the input as a crash.
 */
#include "input_checks.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "terminal/input_decoder.h"

namespace ironmarch::fuzz {
namespace {

using terminal::Input;
using terminal::InputDecoder;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "input decoder: %s\n", what);
    std::abort();
}

std::vector<Input> decode(const std::vector<std::string_view>& reads) {
    // A key string of a terminal description among the usual ones.
    InputDecoder d({{"\x1b[[Z", forms::KeyEvent{forms::Key::F11}}});
    std::vector<Input> out;
    for (std::string_view r : reads) {
        // All reads carry time 0, so only the slicing can make two runs differ, not time passing
        // between reads.
        auto got = d.feed(r, forms::Millis(0));
        out.insert(out.end(), got.begin(), got.end());
    }
    auto rest = d.expire(forms::Millis(1000));
    out.insert(out.end(), rest.begin(), rest.end());
    // Where a deadline still stands after expiry, an empty read must not produce events.
    if (d.deadline() && !d.feed("", forms::Millis(0)).empty()) fail("events without input");
    return out;
}

}  // namespace

void check_input(std::span<const std::uint8_t> data) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const std::vector<Input> whole = decode({bytes});
    // The first byte picks the split: 10 bytes starting with 27 split at 27 % 11 = 5. The + 1
    // allows a split after the last byte.
    const std::size_t at = data.empty() ? 0 : data[0] % (data.size() + 1);
    if (decode({bytes.substr(0, at), bytes.substr(at)}) != whole)
        fail("a split changes the events");
    std::vector<std::string_view> singles;
    for (std::size_t k = 0; k < bytes.size(); ++k) singles.push_back(bytes.substr(k, 1));
    if (decode(singles) != whole) fail("byte by byte changes the events");
    for (const Input& i : whole) {
        if (const auto* m = std::get_if<forms::MouseEvent>(&i); m && (m->col < 0 || m->row < 0))
            fail("a mouse event off the terminal");
        if (const auto* k = std::get_if<forms::KeyEvent>(&i);
            k && k->key == forms::Key::Character &&
            (k->ch < 0x20 || (k->ch >= 0x7F && k->ch < 0xA0)))
            fail("a control character as a key");
        if (const auto* p = std::get_if<forms::PasteEvent>(&i);
            p && p->text.size() > terminal::Paste::kKeptCharacters)
            fail("a paste beyond its limit");
    }
}

}  // namespace ironmarch::fuzz
