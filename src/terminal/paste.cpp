#include "terminal/paste.h"

#include <algorithm>

#include "text/utf8.h"

namespace ironmarch::terminal {
namespace {

constexpr std::string_view kEndMarker = "\x1b[201~";
// The longest UTF-8 character: the kept characters fit in this many bytes each.
constexpr std::size_t kMaxCharBytes = 4;

// Pasted bytes as text: invalid UTF-8 dropped byte by byte; outside UTF-8 only ASCII is text.
std::u32string paste_text(std::string_view bytes, bool utf8) {
    std::u32string out;
    while (!bytes.empty()) {
        std::optional<text::Decoded> d;
        if (utf8 || static_cast<unsigned char>(bytes[0]) < 0x80) d = text::decode_one(bytes);
        if (d) out.push_back(d->ch);
        bytes.remove_prefix(d ? d->length : 1);
    }
    return out;
}

}  // namespace

void Paste::begin(forms::Millis now) {
    active_ = true;
    last_ = now;
    kept_.clear();
    held_.clear();
    bytes_ = 0;
    dropped_ = 0;
}

void Paste::keep(std::string_view bytes) {
    bytes_ += bytes.size();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // ASCII controls never stand inside a UTF-8 character: a text box takes none of them.
        if (b < 0x20 || b == 0x7F || kept_.size() >= kKeptCharacters * kMaxCharBytes) {
            ++dropped_;
            continue;
        }
        kept_.push_back(c);
    }
}

forms::PasteEvent Paste::end() {
    active_ = false;
    std::u32string text = paste_text(kept_, utf8_);
    if (text.size() > kKeptCharacters) {
        dropped_ += text.size() - kKeptCharacters;
        text.resize(kKeptCharacters);
    }
    kept_.clear();
    return forms::PasteEvent{std::move(text)};
}

std::size_t Paste::feed(std::string_view bytes, forms::Millis now,
                        std::optional<forms::PasteEvent>& ended) {
    last_ = now;
    const std::string joined = held_ + std::string(bytes);
    const std::size_t from_held = held_.size();
    held_.clear();
    const std::size_t room = kMaxBytes - std::min(kMaxBytes, bytes_);
    const std::size_t marker = joined.find(kEndMarker);
    if (marker != std::string::npos && marker <= room) {
        keep(std::string_view(joined).substr(0, marker));
        ended = end();
        return marker + kEndMarker.size() - from_held;
    }
    if (joined.size() >= room) {
        // At its cap: the bytes from there on are input again.
        keep(std::string_view(joined).substr(0, room));
        ended = end();
        return room > from_held ? room - from_held : 0;
    }
    // Everything but a tail that may be the start of the end marker.
    std::size_t tail = std::min(joined.size(), kEndMarker.size() - 1);
    while (tail > 0 &&
           !kEndMarker.starts_with(std::string_view(joined).substr(joined.size() - tail)))
        --tail;
    keep(std::string_view(joined).substr(0, joined.size() - tail));
    held_ = joined.substr(joined.size() - tail);
    return bytes.size();
}

std::optional<forms::Millis> Paste::deadline() const {
    if (!active_) return std::nullopt;
    return last_ + kPause;
}

std::optional<forms::PasteEvent> Paste::expire(forms::Millis now, std::string& rest) {
    if (!active_ || now < last_ + kPause) return std::nullopt;
    rest = std::move(held_);
    held_.clear();
    return end();
}

}  // namespace ironmarch::terminal
