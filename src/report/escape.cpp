#include "report/escape.h"

#include <cstdio>

#include "model/cp850.h"
#include "text/utf8.h"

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

void append_hex(std::string& out, const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

}  // namespace

std::string escape_text(std::u32string_view text, Charset charset) {
    std::string out;
    for (char32_t ch : text) {
        if (ch == U'\\') {
            out += "\\\\";
        } else if (printable_ascii(ch) || (charset == Charset::Utf8 && visible_beyond_ascii(ch))) {
            text::append_utf8(out, ch);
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
        } else if (auto d = text::decode_one(name);
                   charset == Charset::Utf8 && d && visible_beyond_ascii(d->ch)) {
            out.append(name.substr(0, d->length));
            name.remove_prefix(d->length);
            continue;
        } else {
            append_hex(out, "\\x%02X", static_cast<unsigned>(first));
        }
        name.remove_prefix(1);
    }
    return out;
}

std::string escape_bytes(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (printable_ascii(byte))
            out.push_back(c);
        else
            append_hex(out, "\\x%02X", byte);
    }
    return out;
}

}  // namespace ironmarch::report
