#include "terminal/input_decoder.h"

#include "terminal/control_sequence.h"
#include "text/utf8.h"

namespace ironmarch::terminal {
namespace {

using forms::Key;
using forms::KeyEvent;

constexpr char kEsc = '\x1b';

// Capital letters of ASCII and Latin-1, whatever the locale: the decoder stays pure.
bool is_upper(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
}

KeyEvent character(char32_t ch) {
    return KeyEvent{Key::Character, ch, is_upper(ch)};
}

}  // namespace

InputDecoder::InputDecoder(std::vector<KeyString> keys, bool utf8)
    : keys_(std::move(keys)), utf8_(utf8), paste_(utf8) {
    // Only sequences: single bytes (Backspace as 0x08 or 0x7f, Enter) are decoded alike for
    // every terminal.
    std::erase_if(keys_,
                  [](const KeyString& k) { return k.bytes.size() < 2 || k.bytes[0] != kEsc; });
}

std::vector<Input> InputDecoder::feed(std::string_view bytes, forms::Millis now) {
    std::vector<Input> out;
    if (bytes.empty()) return out;
    const bool held = !pending_.empty();
    const std::size_t before = pending_.size();
    pending_.append(bytes);
    decode(out, now);
    // The deadline counts from the arrival of the first byte held back.
    const bool head_unchanged = held && pending_.size() == before + bytes.size();
    if (!head_unchanged) since_ = now;
    return out;
}

std::optional<forms::Millis> InputDecoder::deadline() const {
    if (paste_.active()) return paste_.deadline();
    if (pending_.empty()) return std::nullopt;
    return since_ + (pending_.size() == 1 ? kEscWait : kSequenceWait);
}

std::vector<Input> InputDecoder::expire(forms::Millis now) {
    std::vector<Input> out;
    const auto due = deadline();
    if (!due || now < *due) return out;
    if (paste_.active()) {
        expire_paste(out, now);
        return out;
    }
    if (pending_.size() == 1 && pending_[0] == kEsc)
        out.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{Key::Escape});
    pending_.clear();  // a sequence cut short
    return out;
}

void InputDecoder::expire_paste(std::vector<Input>& out, forms::Millis now) {
    // A paste cut off: what it held so far is the paste; what it held back is input.
    std::string rest;
    if (std::optional<forms::PasteEvent> paste = paste_.expire(now, rest))
        out.emplace_back(std::in_place_type<forms::PasteEvent>, std::move(*paste));
    pending_ = std::move(rest);
    since_ = now;
    decode(out, now);
}

void InputDecoder::decode(std::vector<Input>& out, forms::Millis now) {
    std::size_t at = 0;
    while (at < pending_.size()) {
        if (paste_.active()) {
            // The paste takes every byte until it ends; then the rest is input again.
            std::optional<forms::PasteEvent> ended;
            at += paste_.feed(std::string_view(pending_).substr(at), now, ended);
            if (ended) out.emplace_back(std::in_place_type<forms::PasteEvent>, std::move(*ended));
            continue;
        }
        const Answer s = step(std::string_view(pending_).substr(at));
        if (s.match == Answer::Match::NeedMore) break;
        if (s.input) out.push_back(*s.input);
        if (s.paste_start) paste_.begin(now);
        at += s.length;
    }
    pending_.erase(0, at);
}

Answer InputDecoder::step(std::string_view bytes) const {
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b == 0x1B) return escape(bytes);
    switch (b) {
        case '\r':
        case '\n':
            return Answer::done(1, KeyEvent{Key::Enter});
        case '\t':
            return Answer::done(1, KeyEvent{Key::Tab});
        case 0x7F:
        case 0x08:
            return Answer::done(1, KeyEvent{Key::Backspace});
        case 0x12:
            return Answer::done(1, KeyEvent{Key::CtrlR});
        case 0x15:
            return Answer::done(1, KeyEvent{Key::CtrlU});
        default:
            break;
    }
    if (b < 0x20) return Answer::done(1);  // no key of the editor
    if (b < 0x80) return Answer::done(1, character(b));
    if (!utf8_) return Answer::done(1);
    return utf8_text(bytes);
}

Answer InputDecoder::utf8_text(std::string_view bytes) const {
    const std::size_t n = text::sequence_length(static_cast<unsigned char>(bytes[0]));
    if (n == 0) return Answer::done(1);
    for (std::size_t k = 1; k < n; ++k) {
        if (k == bytes.size()) return Answer::need_more();
        // A byte that does not continue the character starts whatever comes next.
        if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) return Answer::done(k);
    }
    const auto d = text::decode_one(bytes.substr(0, n));
    if (!d) return Answer::done(1);
    if (d->ch < 0xA0) return Answer::done(n);  // C1 controls
    return Answer::done(n, character(d->ch));
}

namespace {

// The usual forms after an Esc: a control sequence read by the CSI / SS3 reader and taken
// by the named decoders, or else the Esc key, the byte after it decoded on its own.
Answer usual_forms(std::string_view bytes) {
    if (bytes[1] != '[' && bytes[1] != 'O') return Answer::done(1, KeyEvent{Key::Escape});
    const SequenceRead read = read_control_sequence(bytes);
    switch (read.state) {
        case SequenceRead::State::Partial:
            return Answer::need_more();
        case SequenceRead::State::Malformed:
            return Answer::done(read.dropped);
        case SequenceRead::State::Whole:
            break;
    }
    return decode_sequence(read.sequence, bytes);
}

}  // namespace

// The first link of the chain: the terminal description's key strings, the longest that
// the bytes begin with. It stands unless the usual forms read a longer sequence there (an
// X10 mouse report may begin with a key string); where the usual forms see only the Esc
// key, a key string that may still come whole waits for its rest.
Answer InputDecoder::terminfo_key(std::string_view bytes, const Answer& usual) const {
    std::optional<Answer> best;
    bool partial = false;
    for (const KeyString& k : keys_) {
        if (bytes.starts_with(k.bytes)) {
            if (!best || k.bytes.size() > best->length) best = Answer::done(k.bytes.size(), k.key);
        } else if (std::string_view(k.bytes).starts_with(bytes)) {
            partial = true;
        }
    }
    if (best && (usual.match != Answer::Match::Done || best->length >= usual.length)) return *best;
    const bool esc_alone = bytes[1] != '[' && bytes[1] != 'O';
    if (partial && esc_alone) return Answer::need_more();
    return Answer::not_mine();
}

Answer InputDecoder::escape(std::string_view bytes) const {
    if (bytes.size() == 1) return Answer::need_more();
    const Answer usual = usual_forms(bytes);
    if (Answer key = terminfo_key(bytes, usual); key.match != Answer::Match::NotMine) return key;
    return usual;
}

}  // namespace ironmarch::terminal
