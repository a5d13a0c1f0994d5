/*
 * Converts between UTF-8 bytes and code points. Decoding takes the length from the lead byte, then
 * checks the continuation bytes and the value; encoding picks the length from the value's size.
 */
#include "text/utf8.h"

namespace ironmarch::text {

std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong forms of ASCII, so they give 0, as continuation bytes
    // do.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

std::optional<Decoded> decode_one(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const std::size_t length = sequence_length(byte(0));
    if (length == 0 || bytes.size() < length) return std::nullopt;
    if (length == 1) return Decoded{byte(0), 1};
    // Keeps the lead's payload bits: for E2 82 AC the mask is 0x0F, and ch goes 2, 0x82, 0x20AC.
    char32_t ch = byte(0) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
        ch = ch << 6 | (byte(k) & 0x3F);
    }
    // Indexed by length: E0 80 80 passes the bit checks but gives 0, below 0x800, and is refused
    // as overlong.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[length] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        return std::nullopt;
    return Decoded{ch, length};
}

std::u32string decode_utf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::optional<Decoded> d = decode_one(bytes);
        out += d ? d->ch : U'\uFFFD';
        // A failure skips one byte only, so a valid character right after a broken lead is still
        // found.
        bytes.remove_prefix(d ? d->length : 1);
    }
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The shift binds before the or: U+00E9 gives C3 A9.
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) append_utf8(out, c);
    return out;
}

}  // namespace ironmarch::text
