#include "terminal/input_decoder.h"

#include <charconv>

#include "terminal/mouse_report.h"
#include "text/utf8.h"

namespace ironmarch::terminal {
namespace {

using forms::Key;
using forms::KeyEvent;

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";
// Longer control sequences than this are no input a terminal sends: dropped.
constexpr std::size_t kLongestSequence = 256;

// Capital letters of ASCII and Latin-1, whatever the locale: the decoder stays pure.
bool is_upper(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
}

KeyEvent character(char32_t ch) {
    return KeyEvent{Key::Character, ch, is_upper(ch)};
}

// Pasted bytes as text: invalid UTF-8 dropped byte by byte.
std::u32string paste_text(std::string_view bytes, bool utf8) {
    std::u32string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        // Outside UTF-8 only ASCII is text.
        std::optional<text::Decoded> d;
        if (utf8 || static_cast<unsigned char>(bytes[0]) < 0x80) d = text::decode_one(bytes);
        if (d) out.push_back(d->ch);
        bytes.remove_prefix(d ? d->length : 1);
    }
    return out;
}

// The numbers of a control sequence's parameters; an empty one is 0. Sub-parameters (after
// ':') are ignored.
std::vector<int> numbers(std::string_view params) {
    std::vector<int> out;
    while (true) {
        const std::size_t end = std::min(params.find(';'), params.size());
        std::string_view field = params.substr(0, end);
        field = field.substr(0, std::min(field.find(':'), field.size()));
        int n = 0;
        std::from_chars(field.data(), field.data() + field.size(), n);
        out.push_back(n);
        if (end == params.size()) break;
        params.remove_prefix(end + 1);
    }
    return out;
}

// Shift from an xterm modifier parameter: 1 + (1 for Shift) + (2 for Alt) + (4 for Ctrl).
bool shift_of(int modifier) {
    return modifier >= 2 && ((modifier - 1) & 1) != 0;
}

Key function_key(int n) {
    return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
}

// The keys of CSI n ~ by n: the VT220 editing keys and the function keys.
std::optional<Key> tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return Key::Home;
        case 2:
            return Key::Insert;
        case 3:
            return Key::Delete;
        case 4:
        case 8:
            return Key::End;
        case 5:
            return Key::PageUp;
        case 6:
            return Key::PageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return function_key(n - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return function_key(n - 11);
        case 23:
        case 24:
            return function_key(n - 12);
        default:
            return std::nullopt;
    }
}

// The keys of CSI and SS3 sequences by their final byte: cursor keys, Home and End, the
// first four function keys, Enter of the keypad, Shift-Tab.
std::optional<Key> final_key(char final) {
    switch (final) {
        case 'A':
            return Key::Up;
        case 'B':
            return Key::Down;
        case 'C':
            return Key::Right;
        case 'D':
            return Key::Left;
        case 'H':
            return Key::Home;
        case 'F':
            return Key::End;
        case 'P':
            return Key::F1;
        case 'Q':
            return Key::F2;
        case 'R':
            return Key::F3;
        case 'S':
            return Key::F4;
        case 'Z':
            return Key::BackTab;
        default:
            return std::nullopt;
    }
}

}  // namespace

InputDecoder::InputDecoder(std::vector<KeyString> keys, bool utf8)
    : keys_(std::move(keys)), utf8_(utf8) {
    // Only sequences: single bytes (Backspace as 0x08 or 0x7f, Enter) are decoded alike for
    // every terminal.
    std::erase_if(keys_,
                  [](const KeyString& k) { return k.bytes.size() < 2 || k.bytes[0] != kEsc; });
}

std::vector<Input> InputDecoder::feed(std::string_view bytes, forms::Millis now) {
    std::vector<Input> out;
    if (bytes.empty()) return out;
    const bool held = !pending_.empty() && !in_paste_;
    const std::size_t before = pending_.size();
    pending_.append(bytes);
    decode(out);
    // The deadline counts from the arrival of the first byte held back.
    const bool head_unchanged = held && pending_.size() == before + bytes.size();
    if (!head_unchanged) since_ = now;
    return out;
}

std::optional<forms::Millis> InputDecoder::deadline() const {
    if (pending_.empty() || in_paste_) return std::nullopt;
    return since_ + (pending_.size() == 1 ? kEscWait : kSequenceWait);
}

std::vector<Input> InputDecoder::expire(forms::Millis now) {
    std::vector<Input> out;
    const auto due = deadline();
    if (!due || now < *due) return out;
    if (pending_.size() == 1 && pending_[0] == kEsc) out.push_back(KeyEvent{Key::Escape});
    pending_.clear();  // a sequence cut short
    return out;
}

void InputDecoder::decode(std::vector<Input>& out) {
    std::size_t at = 0;
    while (at < pending_.size()) {
        if (in_paste_) {
            pending_.erase(0, at);
            at = 0;
            if (!decode_paste(out)) return;
            continue;
        }
        const Step s = step(std::string_view(pending_).substr(at));
        if (s.match == Match::Partial) break;
        if (s.input) out.push_back(*s.input);
        if (s.paste_start) {
            in_paste_ = true;
            paste_.clear();
        }
        at += s.length;
    }
    pending_.erase(0, at);
}

bool InputDecoder::decode_paste(std::vector<Input>& out) {
    const auto keep = [&](std::string_view bytes) {
        paste_.append(bytes.substr(0, kMaxPaste - std::min(kMaxPaste, paste_.size())));
    };
    if (const std::size_t end = pending_.find(kPasteEnd); end != std::string::npos) {
        keep(std::string_view(pending_).substr(0, end));
        pending_.erase(0, end + kPasteEnd.size());
        in_paste_ = false;
        out.push_back(forms::PasteEvent{paste_text(paste_, utf8_)});
        paste_.clear();
        return true;
    }
    // Everything but a tail that may be the start of the end marker.
    std::size_t tail = std::min(pending_.size(), kPasteEnd.size() - 1);
    while (tail > 0 &&
           !kPasteEnd.starts_with(std::string_view(pending_).substr(pending_.size() - tail)))
        --tail;
    keep(std::string_view(pending_).substr(0, pending_.size() - tail));
    pending_.erase(0, pending_.size() - tail);
    return false;
}

InputDecoder::Step InputDecoder::step(std::string_view bytes) const {
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b == 0x1B) return escape(bytes);
    switch (b) {
        case '\r':
        case '\n':
            return {Match::Complete, 1, KeyEvent{Key::Enter}};
        case '\t':
            return {Match::Complete, 1, KeyEvent{Key::Tab}};
        case 0x7F:
        case 0x08:
            return {Match::Complete, 1, KeyEvent{Key::Backspace}};
        case 0x12:
            return {Match::Complete, 1, KeyEvent{Key::CtrlR}};
        case 0x15:
            return {Match::Complete, 1, KeyEvent{Key::CtrlU}};
        default:
            break;
    }
    if (b < 0x20) return {Match::Complete, 1, std::nullopt};  // no key of the editor
    if (b < 0x80) return {Match::Complete, 1, character(b)};
    if (!utf8_) return {Match::Complete, 1, std::nullopt};
    return utf8_text(bytes);
}

InputDecoder::Step InputDecoder::utf8_text(std::string_view bytes) const {
    const std::size_t n = text::sequence_length(static_cast<unsigned char>(bytes[0]));
    if (n == 0) return {Match::Complete, 1, std::nullopt};
    for (std::size_t k = 1; k < n; ++k) {
        if (k == bytes.size()) return {Match::Partial, 0, std::nullopt};
        // A byte that does not continue the character starts whatever comes next.
        if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80)
            return {Match::Complete, k, std::nullopt};
    }
    const auto d = text::decode_one(bytes.substr(0, n));
    if (!d) return {Match::Complete, 1, std::nullopt};
    if (d->ch < 0xA0) return {Match::Complete, n, std::nullopt};  // C1 controls
    return {Match::Complete, n, character(d->ch)};
}

std::optional<InputDecoder::Step> InputDecoder::table_key(std::string_view bytes,
                                                          bool& partial) const {
    std::optional<Step> best;
    for (const KeyString& k : keys_) {
        if (bytes.starts_with(k.bytes)) {
            if (!best || k.bytes.size() > best->length)
                best = Step{Match::Complete, k.bytes.size(), k.key};
        } else if (std::string_view(k.bytes).starts_with(bytes)) {
            partial = true;
        }
    }
    return best;
}

InputDecoder::Step InputDecoder::escape(std::string_view bytes) const {
    if (bytes.size() == 1) return {Match::Partial, 0, std::nullopt};
    bool table_partial = false;
    const std::optional<Step> table = table_key(bytes, table_partial);

    Step usual;
    bool esc_alone = false;
    const char kind = bytes[1];
    if (kind == '[' || kind == 'O') {
        // CSI (ESC [) or SS3 (ESC O): an optional private marker, parameter bytes,
        // intermediate bytes, one final byte.
        std::size_t k = 2;
        const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
        if (kind == '[' && k < bytes.size() && (at(k) == 'M' || at(k) == '[')) {
            // The X10 mouse report (three raw bytes follow) and the Linux console's F1 to F5
            // (one letter follows).
            const std::size_t length = at(k) == 'M' ? 6 : 4;
            if (bytes.size() < length) {
                usual = {Match::Partial, 0, std::nullopt};
            } else if (at(k) == 'M') {
                usual = {Match::Complete, 6,
                         decode_mouse_report(MouseProtocol::X10, bytes.substr(3, 3))};
            } else if (at(3) >= 'A' && at(3) <= 'E') {
                usual = {Match::Complete, 4, KeyEvent{function_key(at(3) - 'A' + 1)}};
            } else {
                usual = {Match::Complete, 3, std::nullopt};
            }
        } else {
            char marker = 0;
            if (kind == '[' && k < bytes.size() && at(k) >= 0x3C && at(k) <= 0x3F)
                marker = static_cast<char>(at(k++));
            const std::size_t params_start = k;
            while (k < bytes.size() && at(k) >= 0x30 && at(k) <= 0x3F) ++k;
            const std::size_t params_end = k;
            while (k < bytes.size() && at(k) >= 0x20 && at(k) <= 0x2F) ++k;
            if (k >= kLongestSequence) {
                usual = {Match::Complete, k, std::nullopt};
            } else if (k == bytes.size()) {
                usual = {Match::Partial, 0, std::nullopt};
            } else if (at(k) < 0x40 || at(k) > 0x7E) {
                // Cut short by a byte that cannot be part of it: dropped up to that byte.
                usual = {Match::Complete, k, std::nullopt};
            } else {
                const std::string_view params =
                    bytes.substr(params_start, params_end - params_start);
                const std::string_view middle = bytes.substr(params_end, k - params_end);
                const char final = bytes[k];
                usual = {Match::Complete, k + 1, std::nullopt};
                if (marker == '<' && middle.empty() && (final == 'M' || final == 'm')) {
                    usual.input = decode_mouse_report(
                        MouseProtocol::Sgr, bytes.substr(params_start, k + 1 - params_start));
                } else if (marker == '?' && middle == "$" && final == 'y') {
                    const std::vector<int> n = numbers(params);
                    if (n.size() == 2) usual.input = ModeReport{n[0], n[1]};
                } else if (marker == 0 && middle.empty()) {
                    const std::vector<int> n = numbers(params);
                    const bool shift = n.size() > 1 && shift_of(n[1]);
                    if (final == '~' && kind == '[') {
                        if (n[0] == 200) {
                            usual.paste_start = true;
                        } else if (auto key = tilde_key(n[0])) {
                            usual.input = KeyEvent{*key, 0, shift};
                        }
                    } else if (kind == 'O' && final == 'M') {
                        usual.input = KeyEvent{Key::Enter};
                    } else if (auto key = final_key(final)) {
                        // SS3 puts a modifier, when there is one, as its only parameter.
                        const bool shifted = kind == 'O' && n.size() == 1 ? shift_of(n[0]) : shift;
                        usual.input = KeyEvent{*key, 0, *key == Key::BackTab ? false : shifted};
                    }
                }
            }
        }
    } else {
        // Esc and then another key: the Esc key, the other byte decoded on its own.
        usual = {Match::Complete, 1, KeyEvent{Key::Escape}};
        esc_alone = true;
    }

    if (table && (usual.match != Match::Complete || table->length >= usual.length)) return *table;
    // A key string of the terminal description that may still come whole waits for it.
    if (usual.match == Match::Complete && !(esc_alone && table_partial)) return usual;
    return {Match::Partial, 0, std::nullopt};
}

}  // namespace ironmarch::terminal
