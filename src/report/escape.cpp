#include "report/escape.h"

#include <cstdio>

#include "model/cp850.h"

namespace ironmarch::report {
namespace {

bool printable_ascii(char32_t ch) {
    return ch >= 0x20 && ch < 0x7F;
}

// The characters of the PC character set beyond ASCII: accented letters, box drawing, shades
// and symbols, each drawn as one visible cell. The blank without break and the soft hyphen are
// left out: the one passes for a blank, the other may draw as nothing.
bool visible_beyond_ascii(char32_t ch) {
    return ch > 0xA0 && ch != 0xAD && model::cp850_from_unicode(ch).has_value();
}

void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

void append_hex(std::string& out, const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

// The code point of the valid UTF-8 sequence at the start of bytes and its length; length 0
// when the bytes start no valid sequence (overlong forms and surrogates included).
std::pair<char32_t, std::size_t> decode_one(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 && lead < 0xF5   ? 4
                         : lead >= 0xE0 && lead < 0xF0 ? 3
                         : lead >= 0xC2 && lead < 0xE0 ? 2
                                                       : 0;
    if (length == 0 || bytes.size() < length) return {0, 0};
    char32_t ch = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0, 0};
        ch = (ch << 6) | (byte(i) & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (ch < kSmallest[length] || ch >= 0x110000 || (ch >= 0xD800 && ch < 0xE000)) return {0, 0};
    return {ch, length};
}

}  // namespace

std::string escape_text(std::u32string_view text, Charset charset) {
    std::string out;
    for (char32_t ch : text) {
        if (ch == U'\\') {
            out += "\\\\";
        } else if (printable_ascii(ch) || (charset == Charset::Utf8 && visible_beyond_ascii(ch))) {
            append_utf8(out, ch);
        } else if (ch < 0x10000) {
            append_hex(out, "\\u%04X", static_cast<unsigned>(ch));
        } else {
            append_hex(out, "\\U%08X", static_cast<unsigned>(ch));
        }
    }
    return out;
}

std::string escape_file_name(std::string_view name, Charset charset) {
    std::string out;
    while (!name.empty()) {
        const char32_t first = static_cast<unsigned char>(name[0]);
        if (first == U'\\') {
            out += "\\\\";
        } else if (printable_ascii(first)) {
            out.push_back(name[0]);
        } else if (auto [ch, length] = decode_one(name);
                   charset == Charset::Utf8 && length > 0 && visible_beyond_ascii(ch)) {
            out.append(name.substr(0, length));
            name.remove_prefix(length);
            continue;
        } else {
            append_hex(out, "\\x%02X", static_cast<unsigned>(first));
        }
        name.remove_prefix(1);
    }
    return out;
}

std::string to_utf8(std::u32string_view text) {
    std::string out;
    for (char32_t ch : text) append_utf8(out, ch);
    return out;
}

}  // namespace ironmarch::report
