#include "demo_saves.h"

#include <array>
#include <string_view>

#include "savegen.h"

namespace ironmarch::savegen {
namespace {

struct DemoSoldier {
    std::string_view name;  // raw CP850 bytes, at most six; empty = absent
    std::array<std::uint8_t, 12>
        items;  // left hand, right hand, head, eyes, ears, body, vest, pockets
    std::array<std::uint8_t, 9> points;  // expert class, marksmanship ... agility, health
    std::uint8_t camouflage;
};

void put_soldiers(SaveBuilder& save, const std::array<DemoSoldier, 8>& soldiers) {
    for (int i = 0; i < static_cast<int>(soldiers.size()); ++i) {
        const DemoSoldier& soldier = soldiers[static_cast<std::size_t>(i)];
        save.name(i, soldier.name)
            .items(i, soldier.items)
            .points(i, soldier.points)
            .camouflage(i, soldier.camouflage);
    }
}

// clang-format off
constexpr std::array<DemoSoldier, 8> kDemoTeam = {{
    // .357 with scope, 45er with silencer, kevlar helmet, goggles, radio, kevlar vest,
    // 5-pocket vest; grenades, first aid kit, ammo, detonator, rags.
    {"Aldra", {4, 2, 37, 39, 42, 45, 53, 28, 73, 56, 64, 85}, {5, 82, 40, 35, 20, 70, 75, 80, 95}, 30},
    // 2-pocket vest: pockets 3 to 5 load as lost. Marksmanship 120, health 150.
    {"Brisk", {11, 15, 35, 0, 43, 46, 50, 61, 65, 91, 66, 24}, {3, 120, 10, 5, 5, 50, 60, 65, 150}, 0},
    // Absent: the first name byte is 0, whatever the record still holds.
    {"", {1, 0, 0, 0, 0, 0, 51, 54, 0, 0, 0, 0}, {1, 30, 20, 10, 10, 40, 40, 40, 0}, 0},
    // Six letters, no 0 byte; no vest, so all five pockets load as lost.
    {"Tamsin", {9, 16, 36, 40, 0, 47, 0, 59, 57, 74, 0, 0}, {7, 90, 60, 50, 80, 85, 70, 60, 88}, 0},
    // "\x82lin" starts with e-acute; ultra vest; 19 and 200 have no catalogue entry.
    {"\x82lin", {19, 8, 38, 0, 42, 48, 49, 200, 110, 72, 87, 33}, {2, 45, 70, 90, 30, 60, 55, 50, 77}, 0},
    // Mixed case, saved as "Orlo  "; 3-pocket vest.
    {"oRLo", {13, 0, 0, 39, 0, 45, 51, 55, 26, 92, 120, 121}, {9, 99, 99, 99, 99, 99, 99, 99, 100}, 0},
    {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    // Camouflaged for one day; expert class 0 lies below the editing range.
    {"Kestra", {7, 14, 35, 40, 43, 47, 52, 60, 29, 80, 31, 17}, {0, 70, 30, 65, 15, 45, 80, 85, 60}, 1},
}};

constexpr std::array<DemoSoldier, 8> kRiverTeam = {{
    {"Ansel", {10, 0, 35, 0, 0, 45, 53, 54, 54, 28, 73, 15}, {4, 75, 30, 20, 20, 50, 60, 70, 100}, 0},
    // A 0 byte ends the name: the "Q" after it is dropped.
    {std::string_view("Bede\0Q", 6), {3, 0, 0, 39, 42, 0, 52, 56, 56, 22, 71, 0}, {2, 55, 40, 30, 60, 70, 50, 45, 90}, 0},
    {"Calla", {12, 16, 37, 0, 0, 46, 51, 59, 21, 0, 0, 0}, {6, 85, 20, 40, 10, 45, 70, 75, 85}, 12},
    {"Dunmor", {8, 0, 36, 40, 43, 47, 50, 32, 34, 0, 0, 0}, {8, 60, 80, 95, 20, 65, 55, 50, 95}, 0},
    {"Ebba", {6, 5, 0, 0, 0, 0, 49, 57, 55, 95, 94, 93}, {1, 40, 35, 25, 90, 80, 65, 55, 70}, 0},
    {"Fenn", {16, 0, 38, 39, 0, 48, 0, 75, 76, 77, 78, 79}, {3, 50, 95, 60, 30, 60, 60, 60, 80}, 0},
    {"Gisla", {14, 0, 35, 0, 42, 45, 53, 60, 60, 66, 91, 84}, {9, 98, 50, 45, 35, 75, 85, 90, 100}, 255},
    {"Hale", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 20, 20, 20, 20, 20, 20, 20, 20}, 0},
}};
// clang-format on

}  // namespace

DemoSave demo_save() {
    SaveBuilder save = SaveBuilder::random(24576, 1987);
    save.day(12).header_text("Marsh of Vell, 2nd week ");
    put_soldiers(save, kDemoTeam);
    return DemoSave{"DEMO.SAV", save.bytes()};
}

DemoSave short_save() {
    SaveBuilder save = SaveBuilder::zeros(920);
    save.day(3).header_text("Short file, ends early");
    save.name(0, "Hobb").items(
        0, std::array<std::uint8_t, 12>{15, 0, 35, 0, 0, 0, 51, 28, 54, 54, 0, 0});
    save.points(0, std::array<std::uint8_t, 9>{2, 40, 40, 40, 40, 40, 40, 40, 66});
    // Soldier 1: the name (906 to 911) is inside the file, points and camouflage (from 927) are
    // not.
    save.name(1, "Nim").items(1,
                              std::array<std::uint8_t, 12>{2, 0, 0, 0, 0, 0, 50, 56, 0, 0, 0, 0});
    return DemoSave{"SHORT.SAV", save.bytes()};
}

DemoSave river_save() {
    SaveBuilder save = SaveBuilder::random(4124, 2024);
    save.day(9).header_text("Crossing at the red ford");
    put_soldiers(save, kRiverTeam);
    return DemoSave{"RIVER.SAV", save.bytes()};
}

std::vector<DemoSave> demo_saves() {
    return {demo_save(), short_save(), river_save()};
}

}  // namespace ironmarch::savegen
