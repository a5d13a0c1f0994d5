// make-web-fixture DIR: writes WEB.SAV, the saved game that the page's tests edit, into DIR.
// Every byte the editor does not write holds a non-zero pattern, so a stray write shows; the
// two present soldiers hold known items and points (tests/web/expected.js spells out what a
// save writes for them).
#include <cstdio>
#include <string>

#include "patterned_save.h"

int main(int argc, char** argv) {
    using namespace ironmarch;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-web-fixture DIRECTORY\n");
        return 2;
    }
    savegen::SaveBuilder b = e2e::patterned_save(24576);
    b.day(4).header_text("Browser drill");
    // Ada: hands empty and mine, helm, sunG, radi, kVst, 5Vst, no pocket used.
    const std::uint8_t ada_items[12] = {0, 17, 35, 39, 42, 45, 53, 0, 0, 0, 0, 0};
    const std::uint8_t ada_points[9] = {9, 50, 40, 30, 20, 10, 5, 60, 70};
    // Bob: 38er, tHel, TKvs, 5Vst and a knife in the first pocket.
    const std::uint8_t bob_items[12] = {1, 0, 36, 0, 0, 46, 53, 15, 0, 0, 0, 0};
    const std::uint8_t bob_points[9] = {2, 20, 21, 22, 23, 24, 25, 26, 80};
    b.name(0, "Ada").items(0, ada_items).points(0, ada_points).camouflage(0, 0);
    b.name(1, "Bob").items(1, bob_items).points(1, bob_points).camouflage(1, 0);
    for (int i = 2; i < 8; ++i) b.byte(28 + 512 * static_cast<std::size_t>(i) + 366, 0);
    const std::string path = std::string(argv[1]) + "/WEB.SAV";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return 1;
    }
    const auto& bytes = b.bytes();
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !ok) {
        std::perror(path.c_str());
        return 1;
    }
    return 0;
}
