/*
 * Loads two saved games, compares them field by field and gives the result as text and as JSON.
 * diff_saves has compare_header and then compare_soldier fill one Collector, where each listed
 * change goes into both outputs at once and marks the bytes its field occupies. The raw bytes can
 * be counted only after that, because a marked byte, like a cash byte, is kept out of the count of
 * other differences. The closing lines are appended to the Collector's own text before that text
 * is moved into the result.
 */
#include "report/save_diff.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "model/catalogue.h"
#include "model/load.h"
#include "report/team_report.h"
#include "text/utf8.h"

namespace ironmarch::report {
namespace {

using Json = nlohmann::ordered_json;
using model::kAttributesPerSoldier;
using model::kSlotsPerSoldier;
using model::kSoldierCount;

// Gathers the changed fields, in the table's order, and the bytes they stand for.
class Collector {
  public:
    // length is the size of the longer file, so that each offset of either file has a mark of its
    // own.
    Collector(Charset charset, std::size_t length) : charset_(charset), shown_(length, false) {}

    // Soldiers count from 1 here; 0 stands for a field of the whole game, which gives null in the
    // JSON and no soldier prefix in the text. from_text and to_text are written as they come, so
    // the caller must have escaped them already.
    void add(int soldier, const FieldName& name, Json from, Json to, std::string from_text,
             std::string to_text, std::size_t offset, std::size_t bytes) {
        Json change = {{"soldier", soldier > 0 ? Json(soldier) : Json(nullptr)},
                       {"field", name.key},
                       {"from", std::move(from)},
                       {"to", std::move(to)}};
        changes_.push_back(std::move(change));
        if (soldier > 0) text_ += "soldier " + std::to_string(soldier) + " ";
        text_ += std::string(name.words) + ": " + from_text + " -> " + to_text + "\n";
        // A field reaching past the end of the longer file is marked only up to that end.
        for (std::size_t b = offset; b < offset + bytes && b < shown_.size(); ++b) shown_[b] = true;
    }

    std::string text(const std::u32string& value) const {
        return "\"" + escape_text(value, charset_) + "\"";
    }
    bool shown(std::size_t offset) const { return offset < shown_.size() && shown_[offset]; }
    Json& changes() { return changes_; }
    std::string& lines() { return text_; }

  private:
    Charset charset_;
    std::vector<bool> shown_;
    // An array from the start, so that two games without a listed change give [] and not null.
    Json changes_ = Json::array();
    std::string text_;
};

Json item_json(const model::Team& team, std::size_t k) {
    const std::string_view caption = model::item_caption(team.item_values[k]);
    return {{"caption", std::string(caption)},
            {"value", team.item_values[k]},
            {"lost", static_cast<bool>(team.lost[k])}};
}

std::string item_text(const model::Team& team, std::size_t k) {
    return std::string(model::item_caption(team.item_values[k])) + " " +
           std::to_string(team.item_values[k]) + (team.lost[k] ? " lost" : "");
}

void compare_soldier(const model::Team& a, const model::Team& b, int i, Collector& out) {
    const int number = i + 1;
    const auto yes_no = [](bool on) { return std::string(on ? "yes" : "no"); };
    // Presence is booked on the first byte of the name field alone: where the trimmed names agree,
    // differences in the rest of that field still count among the other bytes.
    if (a.present[i] != b.present[i])
        out.add(number, {"present", "present"}, a.present[i], b.present[i], yes_no(a.present[i]),
                yes_no(b.present[i]), model::name_offset(i), 1);
    const std::u32string name_a = trimmed_name(a.names[i]), name_b = trimmed_name(b.names[i]);
    // Blanks at the end of a name make no change, so bytes that differ only there stay unmarked
    // here.
    if (name_a != name_b)
        out.add(number, {"name", "name"}, text::encode_utf8(name_a), text::encode_utf8(name_b),
                out.text(name_a), out.text(name_b), model::name_offset(i), model::kNameLength);
    if (a.camouflaged[i] != b.camouflaged[i])
        out.add(number, {"camouflage", "camouflaged"}, a.camouflaged[i], b.camouflaged[i],
                yes_no(a.camouflaged[i]), yes_no(b.camouflaged[i]), model::camouflage_offset(i), 1);
    for (int s = 0; s < static_cast<int>(kSlotsPerSoldier); ++s) {
        const std::size_t k = model::item_index(i, s);
        // The lost mark is compared as well as the value, since it follows from the loading rule:
        // a slot holding 12 in both games is still listed when only one of them loses it, and its
        // line then ends in "12 lost" on that side.
        if (a.item_values[k] == b.item_values[k] && a.lost[k] == b.lost[k]) continue;
        out.add(number, slot_name(s), item_json(a, k), item_json(b, k), item_text(a, k),
                item_text(b, k), model::slot_offset(i, s), 1);
    }
    for (int at = 0; at < static_cast<int>(kAttributesPerSoldier); ++at) {
        const std::size_t k = model::point_index(i, at);
        if (a.point_values[k] == b.point_values[k]) continue;
        out.add(number, attribute_name(at), a.point_values[k], b.point_values[k],
                std::to_string(a.point_values[k]), std::to_string(b.point_values[k]),
                model::attribute_offset(i, at), 1);
    }
}

void compare_header(const model::Team& a, const model::Team& b, Collector& out) {
    if (a.day_number != b.day_number)
        out.add(0, {"day", "day"}, a.day_number, b.day_number, std::to_string(a.day_number),
                std::to_string(b.day_number), model::kDayOffset, 1);
    // Unlike the names, the header is compared with its trailing blanks.
    if (a.header != b.header)
        out.add(0, {"header", "header"}, text::encode_utf8(a.header), text::encode_utf8(b.header),
                out.text(a.header), out.text(b.header), model::kHeaderTextOffset,
                model::kHeaderTextLength);
}

}  // namespace

SaveDiff diff_saves(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to,
                    Charset charset) {
    const model::Team a = model::load_team(from), b = model::load_team(to);
    const std::size_t longer = std::max(from.size(), to.size());
    Collector out(charset, longer);
    compare_header(a, b, out);
    for (int i = 0; i < static_cast<int>(kSoldierCount); ++i) compare_soldier(a, b, i, out);

    const model::StoredCash cash_a = model::stored_cash(from), cash_b = model::stored_cash(to);
    std::size_t other = 0;
    for (std::size_t offset = 0; offset < longer; ++offset) {
        const bool cash =
            offset >= model::kCashOffset && offset < model::kCashOffset + model::kCashLength;
        // The length tests come first, so neither span is read past its end: with lengths 10 and
        // 12, offsets 10 and 11 count as differing without a comparison.
        const bool differs =
            offset >= from.size() || offset >= to.size() || from[offset] != to[offset];
        if (differs && !cash && !out.shown(offset)) ++other;
    }

    SaveDiff diff;
    // The sizes must be compared first: std::equal reads as many bytes from the second file as the
    // first one holds.
    diff.equal = from.size() == to.size() && std::equal(from.begin(), from.end(), to.begin());
    std::string& text = out.lines();
    text += "cash bytes: " + cash_bytes_text(cash_a);
    if (cash_a.bytes != cash_b.bytes) text += " -> " + cash_bytes_text(cash_b);
    text += "\n";
    if (from.size() != to.size())
        text += "length: " + std::to_string(from.size()) + " -> " + std::to_string(to.size()) +
                " bytes\n";
    text += "other bytes differing: " + std::to_string(other) + "\n";
    diff.text = std::move(text);

    const Json root = {{"equal", diff.equal},
                       {"length", {{"from", from.size()}, {"to", to.size()}}},
                       {"changes", std::move(out.changes())},
                       {"cash_bytes", {{"from", cash_a.bytes}, {"to", cash_b.bytes}}},
                       {"other_bytes", other}};
    // The last argument escapes everything beyond ASCII, so charset shapes the text only and the
    // JSON is the same for either choice.
    diff.json = root.dump(2, ' ', true) + "\n";
    return diff;
}

}  // namespace ironmarch::report
