// Builds saved-game byte images for the demo games and the test fixtures.
//
// A builder starts from a file of a chosen length whose bytes are all 0, all one
// byte, or seeded pseudo-random (so that tests can tell untouched bytes from
// written ones), and then sets the fields the editor reads. Writes that fall
// beyond the file's length are dropped, so short files are built the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace ironmarch::savegen {

class SaveBuilder {
  public:
    // A file of length bytes, all 0.
    static SaveBuilder zeros(std::size_t length);
    // A file of length bytes, all equal to fill.
    static SaveBuilder filled(std::size_t length, std::uint8_t fill);
    // A file of length bytes from a seeded generator: the same seed, the same bytes.
    static SaveBuilder random(std::size_t length, std::uint32_t seed);

    SaveBuilder& day(std::uint8_t day);
    // The 24 header text bytes: text, filled up with blanks.
    SaveBuilder& header_text(std::string_view text);
    // The six name bytes of soldier i: the bytes of name (at most six), filled up
    // with 0 bytes. An empty name makes the soldier absent.
    SaveBuilder& name(int i, std::string_view name);
    // Byte 0 of item slot s of soldier i; the other eleven bytes stay.
    SaveBuilder& item(int i, int s, std::uint8_t value);
    // All twelve item values of soldier i, slot 0 first.
    SaveBuilder& items(int i, std::span<const std::uint8_t> values);
    // Attribute a (0 expert class .. 7 agility, 8 health) of soldier i.
    SaveBuilder& point(int i, int a, std::uint8_t value);
    // All nine attributes of soldier i, expert class first.
    SaveBuilder& points(int i, std::span<const std::uint8_t> values);
    SaveBuilder& camouflage(int i, std::uint8_t days);
    // Any byte, by file offset.
    SaveBuilder& byte(std::size_t offset, std::uint8_t value);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    explicit SaveBuilder(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::vector<std::uint8_t> bytes_;
};

// Seeded pseudo-random bytes, the same on every platform for the same seed.
std::vector<std::uint8_t> random_bytes(std::size_t length, std::uint32_t seed);

// Writes bytes to path, replacing the file; false on any failure.
bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace ironmarch::savegen
