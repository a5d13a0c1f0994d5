/*
 * Builds a saved game in memory by overwriting chosen bytes of a prefilled vector, then writes
 * such bytes to disk. The field setters take their offsets from the model's format functions and
 * constants, and every one of them ends in byte(), the single place where the length is checked.
 * Each returns the builder so that calls can be chained; where two calls touch the same byte, the
 * later one wins.
 */
#include "savegen.h"

#include <fstream>
#include <random>

#include "model/format.h"

namespace ironmarch::savegen {

namespace model = ironmarch::model;

std::vector<std::uint8_t> random_bytes(std::size_t length, std::uint32_t seed) {
    // The engine's output sequence is fixed by the standard; distributions are not.
    std::mt19937 engine(seed);
    std::vector<std::uint8_t> bytes(length);
    // One engine step per byte, keeping the low eight bits, so with one seed a shorter file equals
    // the start of a longer one.
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(engine() & 0xFFu);
    return bytes;
}

SaveBuilder SaveBuilder::zeros(std::size_t length) {
    return filled(length, 0);
}

SaveBuilder SaveBuilder::filled(std::size_t length, std::uint8_t fill) {
    return SaveBuilder(std::vector<std::uint8_t>(length, fill));
}

SaveBuilder SaveBuilder::random(std::size_t length, std::uint32_t seed) {
    return SaveBuilder(random_bytes(length, seed));
}

SaveBuilder& SaveBuilder::byte(std::size_t offset, std::uint8_t value) {
    // In a file of 920 bytes offset 919 is written and 920 ignored; the vector never grows.
    if (offset < bytes_.size()) bytes_[offset] = value;
    return *this;
}

SaveBuilder& SaveBuilder::day(std::uint8_t day) {
    return byte(model::kDayOffset, day);
}

SaveBuilder& SaveBuilder::header_text(std::string_view text) {
    for (std::size_t c = 0; c < model::kHeaderTextLength; ++c) {
        // Padding replaces the old fill: a text of 22 bytes is followed by two blanks, and a
        // longer one is cut.
        const char ch = c < text.size() ? text[c] : ' ';
        byte(model::kHeaderTextOffset + c, static_cast<std::uint8_t>(ch));
    }
    return *this;
}

SaveBuilder& SaveBuilder::name(int i, std::string_view name) {
    for (std::size_t c = 0; c < model::kNameLength; ++c) {
        const char ch = c < name.size() ? name[c] : '\0';
        byte(model::name_offset(i, c), static_cast<std::uint8_t>(ch));
    }
    return *this;
}

SaveBuilder& SaveBuilder::item(int i, int s, std::uint8_t value) {
    return byte(model::slot_offset(i, s, model::kSlotValue), value);
}

SaveBuilder& SaveBuilder::items(int i, std::span<const std::uint8_t> values) {
    // Fewer values leave the remaining slots as they were; surplus values are ignored.
    for (std::size_t s = 0; s < values.size() && s < model::kSlotsPerSoldier; ++s) {
        item(i, static_cast<int>(s), values[s]);
    }
    return *this;
}

SaveBuilder& SaveBuilder::point(int i, int a, std::uint8_t value) {
    return byte(model::attribute_offset(i, a), value);
}

SaveBuilder& SaveBuilder::points(int i, std::span<const std::uint8_t> values) {
    for (std::size_t a = 0; a < values.size() && a < model::kAttributesPerSoldier; ++a) {
        point(i, static_cast<int>(a), values[a]);
    }
    return *this;
}

SaveBuilder& SaveBuilder::camouflage(int i, std::uint8_t days) {
    return byte(model::camouflage_offset(i), days);
}

bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the last buffered bytes and records a failure in the stream state, which the
    // destructor would not report.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace ironmarch::savegen
