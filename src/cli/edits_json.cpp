#include "cli/edits_json.h"

#include <cctype>
#include <charconv>
#include <map>

namespace ironmarch::cli {
namespace {

using Json = nlohmann::json;

bool digit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t digits_from(std::string_view text, std::size_t at) {
    while (at < text.size() && digit(text[at])) ++at;
    return at;
}

// The end of the number that starts at at, by JSON's grammar; at itself where none does.
std::size_t number_end(std::string_view text, std::size_t at) {
    std::size_t i = at;
    if (i < text.size() && text[i] == '-') ++i;
    if (i >= text.size() || !digit(text[i])) return at;
    i = text[i] == '0' ? i + 1 : digits_from(text, i);
    if (i + 1 < text.size() && text[i] == '.' && digit(text[i + 1])) i = digits_from(text, i + 1);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (e < text.size() && digit(text[e])) i = digits_from(text, e);
    }
    return i;
}

// Whether a JSON number is beyond what a double holds. The parser reports an overflow, never
// an underflow (1e-400 reads as 0); both are out of range to from_chars, and the overflow is
// the one whose first digit stands at a power of ten not below zero.
bool too_large(std::string_view number) {
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (error != std::errc::result_out_of_range) return false;
    const std::size_t mantissa_end = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, mantissa_end);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;  // a zero
    long long power = first < point ? static_cast<long long>(point - first) - 1
                                    : -static_cast<long long>(first - point);
    if (mantissa_end != std::string_view::npos) {
        long long exponent = 0;
        std::string_view e = number.substr(mantissa_end + 1);
        const bool negative = !e.empty() && e[0] == '-';
        if (!e.empty() && (e[0] == '-' || e[0] == '+')) e.remove_prefix(1);
        for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 1LL << 40);
        power += negative ? -exponent : exponent;
    }
    return power >= 0;
}

// The index of the closing quote of the string that opens at at; npos when it has none.
std::size_t closing_quote(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    return i < text.size() ? i : std::string_view::npos;
}

// The text with every number too large for a double written as 0 and blanks, of the same
// length (so that any later fault keeps its place), and the texts of those numbers by their
// order among all the numbers of the text.
std::map<std::size_t, std::string> tame_huge_numbers(std::string& text) {
    std::map<std::size_t, std::string> huge;
    std::size_t ordinal = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"') {
            const std::size_t quote = closing_quote(text, i);
            if (quote == std::string_view::npos) break;
            i = quote + 1;
            continue;
        }
        const std::size_t end = number_end(text, i);
        if (end == i) {
            ++i;
            continue;
        }
        const std::string number = text.substr(i, end - i);
        if (too_large(number)) {
            huge[ordinal] = number;
            text.replace(i, end - i, "0" + std::string(end - i - 1, ' '));
        }
        ++ordinal;
        i = end;
    }
    return huge;
}

// Whether the byte at at lies inside a string, after its opening quote and before its
// closing one.
bool inside_string(std::string_view text, std::size_t at) {
    for (std::size_t i = 0; i < text.size() && i < at;) {
        if (text[i] != '"') {
            ++i;
            continue;
        }
        const std::size_t quote = closing_quote(text, i);
        if (quote == std::string_view::npos || at < quote) return true;
        i = quote + 1;
    }
    return false;
}

// Whether the byte at at cuts a \u escape short: fewer than four hexadecimal digits before it.
bool cuts_unicode_escape(std::string_view text, std::size_t at) {
    for (std::size_t back = 2; back <= 5 && back <= at; ++back) {
        const std::size_t u = at - back + 1;
        if (text[u - 1] == '\\' && text[u] == 'u') return true;
        if (!std::isxdigit(static_cast<unsigned char>(text[at - back + 1]))) return false;
    }
    return false;
}

// "line 2, column 5", the column counted in characters.
std::string place_of(std::string_view text, std::size_t at) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string fault_inside_string(std::string_view text, std::size_t at) {
    if (at >= text.size()) return "the text ends inside a string: its closing quote is missing";
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20) return "a control character inside a string";
    if (byte >= 0x80) return "bytes that are not UTF-8 inside a string";
    return "a backslash escape that JSON does not know";
}

// What is wrong at at, outside any string; at moves back to the start of a word.
std::string fault_outside_string(std::string_view text, std::size_t& at) {
    if (at >= text.size()) return "the text ends before the JSON value does";
    // A word (yes, True, nul) runs from its first letter to its last.
    std::size_t from = at, to = at;
    while (from > 0 && std::isalpha(static_cast<unsigned char>(text[from - 1]))) --from;
    while (to < text.size() && std::isalpha(static_cast<unsigned char>(text[to]))) ++to;
    std::string what;
    if (to > from) {
        what = "'" + std::string(text.substr(from, std::min<std::size_t>(to - from, 20))) + "'";
    } else {
        std::size_t length = 1;
        while (at + length < text.size() && length < 4 &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80)
            ++length;
        what = "'" + std::string(text.substr(at, length)) + "'";
    }
    at = from;
    if (Json::accept(text.substr(0, from))) return "more after the end of the JSON value: " + what;
    return "unexpected " + what;
}

}  // namespace

std::variant<Json, std::string> parse_edits_json(std::string_view original) {
    std::string text(original);
    const std::map<std::size_t, std::string> huge = tame_huge_numbers(text);
    std::size_t ordinal = 0;
    const Json::parser_callback_t keep_huge = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event != Json::parse_event_t::value || !parsed.is_number()) return true;
        if (const auto it = huge.find(ordinal++); it != huge.end())
            parsed = Json::binary(std::vector<std::uint8_t>(it->second.begin(), it->second.end()));
        return true;
    };
    try {
        return Json::parse(text, keep_huge);
    } catch (const Json::parse_error& e) {
        // The parser counts the bytes it read: the fault is the last of them.
        std::size_t at = e.byte == 0 ? 0 : e.byte - 1;
        std::string fault;
        if (at < text.size() && cuts_unicode_escape(text, at))
            fault = "a \\u escape needs four hexadecimal digits";
        else if (inside_string(text, at))
            fault = fault_inside_string(text, at);
        else
            fault = fault_outside_string(text, at);
        return place_of(text, at) + ": " + fault;
    }
}

bool is_huge_number(const Json& value) {
    return value.is_binary();
}

namespace {

// Stands in for a number too large while the value is dumped, then gives way to its text.
constexpr std::string_view kHugeOpen = "\"\\u0000huge ";
constexpr std::string_view kHugeClose = "\\u0000\"";

Json with_huge_as_strings(const Json& value) {
    if (is_huge_number(value)) {
        const auto& bytes = value.get_binary();
        return std::string(1, '\0') + "huge " + std::string(bytes.begin(), bytes.end()) + '\0';
    }
    if (!value.is_structured()) return value;
    Json copy = value;
    for (auto& element : copy) element = with_huge_as_strings(element);
    return copy;
}

}  // namespace

std::string dump_edits_json(const Json& value) {
    std::string text = with_huge_as_strings(value).dump(-1, ' ', true);
    for (std::size_t at = text.find(kHugeOpen); at != std::string::npos;
         at = text.find(kHugeOpen, at)) {
        const std::size_t close = text.find(kHugeClose, at + kHugeOpen.size());
        if (close == std::string::npos) break;
        const std::string number =
            text.substr(at + kHugeOpen.size(), close - at - kHugeOpen.size());
        text.replace(at, close + kHugeClose.size() - at, number);
        at += number.size();
    }
    return text;
}

}  // namespace ironmarch::cli
