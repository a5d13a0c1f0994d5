// The JSON text of an edits file read into a value, with a message of its own for every way
// the text can fail to be JSON: where (line and column) and what.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace ironmarch::cli {

// The parsed value, or the message of the first fault ("line 3, column 7: unexpected '}'").
// A number too large for any double (1e400) is no fault here: it becomes a binary value that
// holds the number's text, so that the field it stands in can be named in the refusal. No
// JSON text gives a binary value otherwise.
std::variant<nlohmann::json, std::string> parse_edits_json(std::string_view text);

// Whether a value is such a number too large.
bool is_huge_number(const nlohmann::json& value);
// The value as compact JSON in ASCII, with such numbers as they were written.
std::string dump_edits_json(const nlohmann::json& value);

}  // namespace ironmarch::cli
