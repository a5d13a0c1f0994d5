#include "terminal/input_decoder.h"

#include "terminal/control_sequence.h"
#include "text/utf8.h"

namespace ironmarch::terminal {
namespace {

using forms::Key;
using forms::KeyEvent;

constexpr char kEsc = '\x1b';
constexpr std::string_view kPasteEnd = "\x1b[201~";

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
        const Answer s = step(std::string_view(pending_).substr(at));
        if (s.match == Answer::Match::NeedMore) break;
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
