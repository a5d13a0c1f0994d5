/*
 * Prints one loaded team as a text table or as JSON, and lends its naming and trimming helpers to
 * the comparison of two games. team_text collects rows of finished cells, one column per soldier,
 * and only then has aligned measure and pad them, since a column's width is known once its last
 * cell is. team_json walks the same slots and attributes but groups them by soldier. Both take
 * their labels from the two name tables, whose positions are the slot and attribute numbers used
 * to index the team.
 */
#include "report/team_report.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "model/catalogue.h"
#include "model/format.h"
#include "text/utf8.h"

namespace ironmarch::report {
namespace {

using model::kAttributesPerSoldier;
using model::kSlotsPerSoldier;
using model::kSoldierCount;

// The position in the table is the slot number, so reordering the entries would put wrong names to
// the items. The first string is for the text, the second is the JSON key. An entry too many does
// not compile, but one too few does and leaves the last slot without a name.
constexpr std::array<FieldName, kSlotsPerSoldier> kSlotNames = {{
    {"left hand", "left_hand"},
    {"right hand", "right_hand"},
    {"head", "head"},
    {"eyes", "eyes"},
    {"ears", "ears"},
    {"body", "body"},
    {"vest", "vest"},
    {"pocket 1", "pocket_1"},
    {"pocket 2", "pocket_2"},
    {"pocket 3", "pocket_3"},
    {"pocket 4", "pocket_4"},
    {"pocket 5", "pocket_5"},
}};

// Ordered by attribute number, under the same rule as the slots.
constexpr std::array<FieldName, kAttributesPerSoldier> kAttributeNames = {{
    {"expert class", "expert_class"},
    {"marksmanship", "marksmanship"},
    {"mechanical", "mechanical"},
    {"explosives", "explosives"},
    {"medical", "medical"},
    {"wisdom", "wisdom"},
    {"dexterity", "dexterity"},
    {"agility", "agility"},
    {"health", "health"},
}};

constexpr std::string_view kLostMark = "*";

std::string item_caption(int value) {
    const std::string_view caption = model::item_caption(value);
    return {caption.begin(), caption.end()};
}

// A number right-aligned in width places.
std::string right_aligned(int value, std::size_t width) {
    // With width 3, 7 becomes two blanks and "7", while 1234 stays whole. The size test keeps the
    // unsigned subtraction from wrapping round to a huge count.
    std::string digits = std::to_string(value);
    return std::string(digits.size() < width ? width - digits.size() : 0, ' ') + digits;
}

// An item cell: the caption, the value right-aligned in three places, the lost mark. Points
// stand right-aligned under the values.
constexpr std::size_t kValueWidth = 3;
// Four places for the caption, one blank and the value make 8, so the points 75 get six blanks in
// front and end under the last digit of a value whose caption fills its four places.
constexpr std::size_t kItemWidth = 4 + 1 + kValueWidth;

std::string item_cell(const model::Team& team, int i, int s) {
    const std::size_t k = model::item_index(i, s);
    std::string cell =
        item_caption(team.item_values[k]) + " " + right_aligned(team.item_values[k], kValueWidth);
    // The mark goes behind the value, outside kItemWidth, so it does not shift the digits.
    if (team.lost[k]) cell += kLostMark;
    return cell;
}

// Columns as wide as their widest cell, two blanks apart; trailing blanks dropped. Cells are
// measured in characters: every character escaping lets through is one cell wide.
std::string aligned(const std::vector<std::vector<std::string>>& rows) {
    const auto width = [](const std::string& cell) {
        return static_cast<std::size_t>(std::count_if(cell.begin(), cell.end(), [](char c) {
            // Counts each byte except UTF-8 continuation bytes (binary 10xxxxxx): a two-byte
            // accented letter counts as one character, where size() would give two and push the
            // columns out of line.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    };
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c) {
            // Rows may differ in length; c runs up from 0, so widths is never more than one entry
            // short.
            if (widths.size() <= c) widths.push_back(0);
            widths[c] = std::max(widths[c], width(row[c]));
        }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // The last cell of a row gets no padding. The subtraction cannot wrap, as widths holds
            // the maximum over all rows.
            if (c + 1 < row.size()) line.append(widths[c] - width(row[c]) + 2, ' ');
        }
        // For a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

std::string trimmed(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace

// s must lie between 0 and kSlotsPerSoldier - 1, as the index is not checked. The reference is to
// a constant table and stays valid for the whole run.
const FieldName& slot_name(int s) {
    return kSlotNames[static_cast<std::size_t>(s)];
}

const FieldName& attribute_name(int a) {
    return kAttributeNames[static_cast<std::size_t>(a)];
}

// Drops blanks at the end only; leading and inner ones stay, and a name of nothing but blanks
// becomes empty.
std::u32string trimmed_name(const std::u32string& name) {
    const std::size_t end = name.find_last_not_of(U' ');
    return end == std::u32string::npos ? std::u32string() : name.substr(0, end + 1);
}

// Two upper-case digits a byte, in stored order: the bytes 10 and 255 give "0A FF".
std::string cash_bytes_text(const model::StoredCash& cash) {
    if (cash.bytes.empty()) return "none";
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : cash.bytes) {
        if (!text.empty()) text += ' ';
        text += kHex[byte >> 4];
        text += kHex[byte & 0x0F];
    }
    return text;
}

std::string team_text(const model::Team& team, const model::StoredCash& cash, Charset charset) {
    // Trimming after escaping works because escape_text leaves blanks as they are.
    std::string out = trimmed(escape_text(model::day_line(team), charset)) + "\n";
    out += std::string("Cash bonus: ") + (team.cash_bonus ? "on" : "off") + "\n";
    out += "Cash bytes: " + cash_bytes_text(cash) + "\n\n";

    std::vector<std::vector<std::string>> rows;
    // Calls cell_of for each soldier before it returns, so the lambdas below may capture the loop
    // variables by reference.
    const auto add_row = [&](std::string_view label, auto cell_of) {
        std::vector<std::string> row{std::string(label)};
        for (int i = 0; i < static_cast<int>(kSoldierCount); ++i) row.push_back(cell_of(i));
        rows.push_back(std::move(row));
    };
    add_row("soldier", [](int i) { return std::to_string(i + 1); });
    add_row("present", [&](int i) { return std::string(team.present[i] ? "yes" : "no"); });
    add_row("name", [&](int i) { return escape_text(trimmed_name(team.names[i]), charset); });
    add_row("camouflage", [&](int i) { return std::string(team.camouflaged[i] ? "yes" : "no"); });
    for (int s = 0; s < static_cast<int>(kSlotsPerSoldier); ++s)
        add_row(kSlotNames[s].words, [&](int i) { return item_cell(team, i, s); });
    for (int a = 0; a < static_cast<int>(kAttributesPerSoldier); ++a)
        add_row(kAttributeNames[a].words, [&](int i) {
            return right_aligned(team.point_values[model::point_index(i, a)], kItemWidth);
        });
    out += aligned(rows);
    out += "\n";
    out += std::string(kLostMark) + " lost on saving: the vest worn cannot hold it\n";
    return out;
}

// Needs no charset, as the output is ASCII in any case. The names are trimmed as in the table, the
// header is not, and the cash bytes appear as numbers instead of hex digits.
std::string team_json(const model::Team& team, const model::StoredCash& cash) {
    using Json = nlohmann::ordered_json;
    Json soldiers = Json::array();
    for (int i = 0; i < static_cast<int>(kSoldierCount); ++i) {
        Json items = Json::array();
        for (int s = 0; s < static_cast<int>(kSlotsPerSoldier); ++s) {
            const std::size_t k = model::item_index(i, s);
            items.push_back({{"slot", kSlotNames[s].key},
                             {"caption", item_caption(team.item_values[k])},
                             {"value", team.item_values[k]},
                             {"lost", static_cast<bool>(team.lost[k])}});
        }
        // An object keyed by attribute, where the items are an array whose entries name their
        // slot; ordered_json keeps the keys in the order they are added here.
        Json points = Json::object();
        for (int a = 0; a < static_cast<int>(kAttributesPerSoldier); ++a)
            points[std::string(kAttributeNames[a].key)] =
                team.point_values[model::point_index(i, a)];
        soldiers.push_back({{"number", i + 1},
                            {"present", static_cast<bool>(team.present[i])},
                            {"name", text::encode_utf8(trimmed_name(team.names[i]))},
                            {"camouflaged", static_cast<bool>(team.camouflaged[i])},
                            {"items", std::move(items)},
                            {"points", std::move(points)}});
    }
    Json root = {{"day", team.day_number},
                 {"header", text::encode_utf8(team.header)},
                 {"cash_bonus", team.cash_bonus},
                 {"cash_bytes", cash.bytes},
                 {"soldiers", std::move(soldiers)}};
    // ensure_ascii: every character beyond ASCII and every control character is a \u escape,
    // so the output is safe on any terminal.
    return root.dump(2, ' ', true) + "\n";
}

}  // namespace ironmarch::report
