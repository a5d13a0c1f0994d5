#include "cli/edits.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/edits_json.h"
#include "editing/points.h"
#include "editing/set_values.h"
#include "model/catalogue.h"
#include "report/escape.h"
#include "report/team_report.h"
#include "text/utf8.h"

namespace ironmarch::cli {
namespace {

using Json = nlohmann::json;

// A field left out: taken by reference where a field may be, for copying a value nested
// deep (as hostile input may) recurses once for every level.
const Json kNoValue;

using editing::Refusal;

// The values a number may take, both ends included.
struct Range {
    int low;
    int high;
};

// The item values run from the empty slot's 0 to the catalogue's last.
Range item_values() {
    return {0, model::last_item_value()};
}

Range points_of(int attribute) {
    const editing::PointRange range = editing::point_range(attribute);
    return {range.low, range.high};
}

class Edits {
  public:
    Edits(model::Team& team, const model::StoredCash& cash)
        : team_(team), loaded_(team), cash_(cash) {}

    void apply(const Json& root);
    std::vector<std::string>& refusals() { return refusals_; }

  private:
    void soldier(const Json& entry);
    void item(int i, const Json& entry);
    void points(int i, const Json& entry);
    void refuse(int soldier, std::string_view field, const Json& value, std::string_view why);
    void refused_by(Refusal r, int i, std::string_view field, const Json& value) {
        if (r != Refusal::None) refuse(i, field, value, editing::refusal_text(r));
    }
    // Only the listed fields; every other one is refused as unknown.
    bool known_fields(int soldier, std::string_view where, const Json& object,
                      std::initializer_list<std::string_view> fields);
    // A fact no edit changes: refused unless equal to what loading gave.
    void unchanged(int soldier, std::string_view field, const Json& given, const Json& loaded);
    // A whole number within range, or nothing after its refusal.
    std::optional<int> integer(int soldier, std::string_view field, const Json& value, Range range);
    std::optional<bool> boolean(int soldier, std::string_view field, const Json& value);

    model::Team& team_;
    const model::Team loaded_;
    const model::StoredCash& cash_;
    std::vector<std::string> refusals_;
};

// Whether a value nests no deeper than depth levels: looked at no deeper than that.
bool shallow(const Json& value, int depth) {
    if (!value.is_structured()) return true;
    if (depth == 0) return false;
    for (const Json& element : value)
        if (!shallow(element, depth - 1)) return false;
    return true;
}

// A value as the message shows it, a long one cut; an array or object nested deeper than an
// edit ever is by its kind alone (it may nest without end, and writing it out would too).
std::string shown(const Json& value) {
    constexpr int kDeepest = 4;
    constexpr std::size_t kLongest = 60;
    if (!shallow(value, kDeepest)) return value.is_array() ? "an array" : "an object";
    std::string text = dump_edits_json(value);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

void Edits::refuse(int soldier, std::string_view field, const Json& value, std::string_view why) {
    std::string message = soldier > 0 ? "soldier " + std::to_string(soldier) + ", " : "";
    message += std::string(field) + ": " + shown(value) + ": " + std::string(why);
    refusals_.push_back(std::move(message));
}

bool Edits::known_fields(int soldier, std::string_view where, const Json& object,
                         std::initializer_list<std::string_view> fields) {
    if (!object.is_object()) {
        refuse(soldier, where, object, "not a JSON object");
        return false;
    }
    for (const auto& [key, value] : object.items())
        if (std::find(fields.begin(), fields.end(), key) == fields.end())
            refuse(soldier, soldier > 0 ? key : std::string(where) + "." + key, value,
                   "unknown field");
    return true;
}

void Edits::unchanged(int soldier, std::string_view field, const Json& given, const Json& loaded) {
    if (given != loaded) refuse(soldier, field, given, "cannot be changed");
}

std::optional<int> Edits::integer(int soldier, std::string_view field, const Json& value,
                                  Range range) {
    if (!value.is_number() && !is_huge_number(value)) {
        refuse(soldier, field, value, "not a whole number");
        return std::nullopt;
    }
    // Out of range by its value, however written (101, 1e20, 1e400, 18446744073709551616);
    // a number above what a long long holds is unsigned in the parser, never wrapped round.
    const bool within = !is_huge_number(value) && value.get<double>() >= range.low &&
                        value.get<double>() <= range.high;
    if (!within) {
        refuse(soldier, field, value,
               "out of range, " + std::to_string(range.low) + " to " + std::to_string(range.high));
        return std::nullopt;
    }
    if (!value.is_number_integer()) {
        refuse(soldier, field, value, "not a whole number");
        return std::nullopt;
    }
    return static_cast<int>(value.get<long long>());
}

std::optional<bool> Edits::boolean(int soldier, std::string_view field, const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    refuse(soldier, field, value, "not true or false");
    return std::nullopt;
}

void Edits::apply(const Json& root) {
    if (!known_fields(0, "edits", root, {"day", "header", "cash_bonus", "cash_bytes", "soldiers"}))
        return;
    if (root.contains("day")) unchanged(0, "day", root.at("day"), loaded_.day_number);
    if (root.contains("header"))
        unchanged(0, "header", root.at("header"), text::encode_utf8(loaded_.header));
    if (root.contains("cash_bytes")) unchanged(0, "cash_bytes", root.at("cash_bytes"), cash_.bytes);
    if (root.contains("cash_bonus"))
        if (auto on = boolean(0, "cash_bonus", root.at("cash_bonus"))) {
            if (*on && cash_.bytes.size() < model::kCashLength)
                refuse(0, "cash_bonus", true, "the file ends before the cash bytes");
            else
                editing::set_cash_bonus(team_, *on);
        }
    if (!root.contains("soldiers")) return;
    if (!root.at("soldiers").is_array()) {
        refuse(0, "soldiers", root.at("soldiers"), "not a JSON array");
        return;
    }
    for (const Json& entry : root.at("soldiers")) soldier(entry);
}

void Edits::soldier(const Json& entry) {
    const Json& number =
        entry.is_object() && entry.contains("number") ? entry.at("number") : kNoValue;
    const bool numbered = number.is_number_integer() && number.get<long long>() >= 1 &&
                          number.get<long long>() <= static_cast<long long>(model::kSoldierCount);
    if (!known_fields(numbered ? number.get<int>() : 0, "soldier", entry,
                      {"number", "present", "name", "camouflaged", "items", "points"}))
        return;
    if (!numbered) {
        refuse(0, "number", number, "a soldier is picked by his number, 1 to 8");
        return;
    }
    const int n = number.get<int>();
    const int i = n - 1;
    if (entry.contains("present")) unchanged(n, "present", entry.at("present"), loaded_.present[i]);
    if (entry.contains("name")) {
        if (!entry.at("name").is_string())
            refuse(n, "name", entry.at("name"), "not a string");
        else
            refused_by(
                editing::set_name(team_, i, text::decode_utf8(entry.at("name").get<std::string>())),
                n, "name", entry.at("name"));
    }
    if (entry.contains("camouflaged"))
        if (auto on = boolean(n, "camouflaged", entry.at("camouflaged")))
            refused_by(editing::set_camouflage(team_, i, *on), n, "camouflaged", *on);
    if (entry.contains("items")) {
        if (!entry.at("items").is_array())
            refuse(n, "items", entry.at("items"), "not a JSON array");
        else
            for (const Json& item_entry : entry.at("items")) item(i, item_entry);
    }
    if (entry.contains("points")) points(i, entry.at("points"));
}

std::optional<int> slot_by_key(const Json& key) {
    for (int s = 0; s < static_cast<int>(model::kSlotsPerSoldier); ++s)
        if (key.is_string() && key.get<std::string>() == report::slot_name(s).key) return s;
    return std::nullopt;
}

// The item of a caption, trailing blanks optional ("9mm" for "9mm "); none for "-??-".
std::optional<int> value_by_caption(const std::string& caption) {
    const auto trim = [](std::string_view text) {
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    for (const model::CatalogueEntry& entry : model::catalogue())
        if (trim(entry.code) == trim(caption)) return entry.value;
    return std::nullopt;
}

void Edits::item(int i, const Json& entry) {
    const int n = i + 1;
    if (!known_fields(n, "items[]", entry, {"slot", "value", "caption", "lost"})) return;
    const std::optional<int> s = slot_by_key(entry.contains("slot") ? entry.at("slot") : kNoValue);
    if (!s) {
        refuse(n, "slot", entry.contains("slot") ? entry.at("slot") : kNoValue, "no such slot");
        return;
    }
    const std::string field(report::slot_name(*s).key);
    const std::size_t k = model::item_index(i, *s);
    const int held = loaded_.item_values[k];
    if (entry.contains("lost")) unchanged(n, field + ".lost", entry.at("lost"), loaded_.lost[k]);
    std::optional<int> by_value, by_caption;
    if (entry.contains("value"))
        by_value = integer(n, field + ".value", entry.at("value"), item_values());
    if (entry.contains("caption")) {
        const Json& caption = entry.at("caption");
        const bool same = caption == std::string(model::item_caption(held));
        if (caption.is_string() && !same) by_caption = value_by_caption(caption.get<std::string>());
        if (same) by_caption = held;
        if (!by_caption) refuse(n, field + ".caption", caption, "no item has that caption");
    }
    if ((entry.contains("value") && !by_value) || (entry.contains("caption") && !by_caption))
        return;
    std::optional<int> value = by_value ? by_value : by_caption;
    if (by_value && by_caption && *by_value != *by_caption) {
        if (*by_value != held && *by_caption != held) {
            refuse(n, field, entry, "the caption and the value name different items");
            return;
        }
        value = *by_value != held ? by_value : by_caption;
    }
    if (!value) return;  // neither given: only the slot and its lost mark
    // The refusal shows the item as it was given: by its value or by its caption.
    const Json& given = value == by_value ? entry.at("value") : entry.at("caption");
    refused_by(editing::set_item(team_, {i, *s}, *value), n, field, given);
}

void Edits::points(int i, const Json& entry) {
    const int n = i + 1;
    if (!entry.is_object()) {
        refuse(n, "points", entry, "not a JSON object");
        return;
    }
    for (const auto& [key, value] : entry.items()) {
        int a = 0;
        while (a < static_cast<int>(model::kAttributesPerSoldier) &&
               key != report::attribute_name(a).key)
            ++a;
        if (a == static_cast<int>(model::kAttributesPerSoldier)) {
            refuse(n, "points." + key, value, "unknown field");
            continue;
        }
        if (auto v = integer(n, key, value, points_of(a)))
            refused_by(editing::set_point(team_, {i, a}, *v), n, key, *v);
    }
}

}  // namespace

std::vector<std::string> apply_edits(std::string_view edits, model::Team& team,
                                     const model::StoredCash& cash) {
    std::variant<Json, std::string> root = parse_edits_json(edits);
    if (const std::string* fault = std::get_if<std::string>(&root))
        return {report::escape_bytes("not valid JSON: " + *fault)};
    Edits applied(team, cash);
    applied.apply(std::get<Json>(root));
    std::vector<std::string> refusals;
    // Keys and parser messages come from the edits file: no message may carry an escape
    // sequence to the terminal.
    for (const std::string& message : applied.refusals())
        refusals.push_back(report::escape_bytes(message));
    return refusals;
}

}  // namespace ironmarch::cli
