#include "terminal/charset.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ironmarch::terminal {

bool utf8_locale() {
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) {
            name = value;
            break;
        }
    if (!name) return false;
    // language_territory.codeset@modifier; the codeset compared as the C library does, its
    // case and punctuation set aside ("UTF-8", "utf8").
    const std::string_view locale(name);
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string codeset;
    for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1))
        if (std::isalnum(static_cast<unsigned char>(c)))
            codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return codeset == "utf8";
}

}  // namespace ironmarch::terminal
