/*
 * Checks what load_team makes of a save image: day and header text, names and presence,
 * camouflage, points, item values and the pockets marked as lost. Images come from SaveBuilder,
 * zeroed or filled by random, with the fields under test set on top, and the resulting Team is
 * compared directly or through day_line and item_caption. Reading is tolerant: an image that is
 * too short counts as padded with zeros, and bytes past kImageSize have no effect. The tests share
 * just a blank header and a helper that collects pocket marks, so they can run in any order.
 */
#include "model/load.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/catalogue.h"
#include "savegen.h"
#include "support/test_case.h"

namespace ironmarch::model {
namespace {

using savegen::SaveBuilder;

// A zero byte in the header is read as a blank, so an all-zero header gives 24 blanks and not an
// empty string.
const std::u32string kBlank24(24, U' ');

// Slots 7 to 11 of a soldier are the pockets, so mark p belongs to slot 7 + p. Slot 6, just before
// them, is the vest slot.
std::array<bool, 5> pocket_marks(const Team& team, int i) {
    std::array<bool, 5> marks{};
    for (int p = 0; p < 5; ++p)
        marks[static_cast<std::size_t>(p)] = team.lost[item_index(i, 7 + p)];
    return marks;
}

TEST(Load, AnEmptyFileGivesDayZeroAndAnAbsentEmptyTeam) {
    const Team team = load_team({});
    EXPECT_EQ(team.day_number, 0);
    EXPECT_EQ(team.header, kBlank24);
    // The prefix takes nine characters for a one-digit day, which with the 24 of the header makes
    // the 33 checked below.
    EXPECT_EQ(day_line(team), U"Day: 0   " + kBlank24);
    EXPECT_EQ(day_line(team).size(), 33u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(team.present[i]) << i;
        EXPECT_EQ(team.names[i], U"") << i;
        EXPECT_FALSE(team.camouflaged[i]) << i;
    }
    for (int v : team.item_values) {
        EXPECT_EQ(item_caption(v), " -- ");
    }
    for (int v : team.point_values) {
        EXPECT_EQ(v, 0);
    }
    for (bool lost : team.lost) EXPECT_FALSE(lost);  // absent soldiers keep their pockets
    EXPECT_FALSE(team.cash_bonus);
    EXPECT_EQ(team.copy_source, 0);
    EXPECT_EQ(team.copy_mode, CopyMode::ItemsAndPoints);
}

// One-digit days get three blanks after the number and longer ones get two. Days 9 and 10
// therefore give prefixes of equal length, while 255 makes the line one character longer.
TEST(Load, DayLinePadsOneDigitDaysWithAThirdBlank) {
    const testing::TestCase<std::uint8_t, std::u32string> cases[] = {
        {9, U"Day: 9   "},
        {10, U"Day: 10  "},
        {99, U"Day: 99  "},
        {255, U"Day: 255  "},
    };
    for (const auto& c : cases) {
        const auto image = SaveBuilder::zeros(kImageSize).day(c.in).header_text("Ford").bytes();
        const Team team = load_team(image);
        EXPECT_EQ(team.day_number, c.in);
        EXPECT_EQ(team.header, U"Ford" + std::u32string(20, U' '));
        EXPECT_EQ(day_line(team), c.out + U"Ford" + std::u32string(20, U' '));
    }
}

TEST(Load, HeaderTextIsShownAsStoredAllTwentyFourCharacters) {
    // Header text starts at byte 2, so "Camp" fills bytes 2 to 5 and byte 6 follows it directly.
    // 0x82 is é in code page 437.
    auto image = SaveBuilder::zeros(kImageSize).day(1).header_text("Camp").byte(6, 0x82).bytes();
    image[7] = 0x00;  // drawn as a blank
    image[8] = 0x01;
    image[25] = 'X';  // the last header text byte
    image[26] = 'Y';  // not header text
    // Seven characters from bytes 2 to 8, 16 blanks from bytes 9 to 24 and the X from byte 25 add
    // up to 24. The Y in byte 26 must not show up.
    EXPECT_EQ(load_team(image).header, U"Campé ☺" + std::u32string(16, U' ') + U"X");
    EXPECT_EQ(day_line(load_team(image)), U"Day: 1   Campé ☺" + std::u32string(16, U' ') + U"X");
}

TEST(Load, NameIsReadUpToTheFirstZeroByteAndDecidesPresence) {
    // The six name bytes and the name they give.
    const testing::TestCase<std::string, std::u32string> cases[] = {
        {std::string("\0\0\0\0\0\0", 6), U""},
        {std::string("\0Ivan\0", 6), U""},  // a leading 0 hides the rest
        {std::string("Ivan\0\0", 6), U"Ivan"},
        {std::string("Bo\0xyz", 6), U"Bo"},
        {"Tamsin", U"Tamsin"},
        {std::string(" \0\0\0\0\0", 6), U" "},
        {std::string("\x82lin\0\0", 6), U"élin"},
        {std::string("\x01\x7F\xB0\0\0\0", 6), U"☺⌂░"},
    };
    for (const auto& c : cases) {
        const auto image = SaveBuilder::random(kImageSize, 7).name(3, c.in).bytes();
        const Team team = load_team(image);
        EXPECT_EQ(team.names[3], c.out);
        EXPECT_EQ(team.present[3], !c.out.empty());
    }
}

// Loading reduces the stored day count to a yes or no, so 1 and 255 give the same Team.
TEST(Load, AnyCamouflageDayCountAboveZeroIsCamouflaged) {
    for (int days : {0, 1, 2, 254, 255}) {
        const auto image = SaveBuilder::zeros(kImageSize)
                               .name(7, "Kestra")
                               .camouflage(7, static_cast<std::uint8_t>(days))
                               .bytes();
        EXPECT_EQ(load_team(image).camouflaged[7], days > 0) << days;
    }
}

TEST(Load, PointsComeFromTheirOwnBytesAndHealthNotFromItsCopy) {
    SaveBuilder save = SaveBuilder::zeros(kImageSize).name(5, "Orlo");
    // Record bytes 395 (agility) .. 402 (expert class) hold 17 .. 10.
    for (int a = 0; a < 8; ++a) {
        // Points are stored in reverse: index 0 (expert class) is at record byte 402 and index 7
        // (agility) at 395. With a = 7 this writes 17 to byte 395.
        save.byte(record_start(5) + 402 - static_cast<std::size_t>(a),
                  static_cast<std::uint8_t>(10 + a));
    }
    // Byte 388 is the health and 387 its copy. They get different values so that reading the wrong
    // one would give 33 instead of 150.
    save.byte(record_start(5) + 388, 150).byte(record_start(5) + 387, 33);
    const Team team = load_team(save.bytes());
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(team.point_values[point_index(5, a)], 10 + a) << a;
    }
    EXPECT_EQ(team.point_values[point_index(5, 8)], 150);
}

TEST(Load, ItemValuesAreKeptEvenWithoutACode) {
    const auto image =
        SaveBuilder::random(kImageSize, 11)
            .name(2, "Ebba")
            .items(2, std::array<std::uint8_t, 12>{19, 200, 35, 39, 42, 45, 53, 4, 28, 0, 121, 255})
            .bytes();
    const Team team = load_team(image);
    const int expected[12] = {19, 200, 35, 39, 42, 45, 53, 4, 28, 0, 121, 255};
    for (int s = 0; s < 12; ++s) {
        EXPECT_EQ(team.item_values[item_index(2, s)], expected[s]) << s;
    }
    // The backslash keeps the two question marks and the dash from forming a trigraph, which older
    // C++ standards replace with a tilde.
    EXPECT_EQ(item_caption(team.item_values[item_index(2, 0)]), "-?\?-");
}

// Vests 50 to 53 leave two to five pockets, counted from slot 7, and the rest are lost. Presence
// matters in the table just for an empty vest slot: a present soldier loses all five pockets, an
// absent one none. Other values in the slot, known or not, take nothing away.
TEST(Load, TheVestInTheVestSlotDecidesWhichPocketsAreLost) {
    using Marks = std::array<bool, 5>;
    struct Case {
        std::uint8_t vest;
        bool present;
        Marks lost;
    };
    const Case cases[] = {
        {50, true, {false, false, true, true, true}},  // 2Vst
        {51, true, {false, false, false, true, true}},
        {52, true, {false, false, false, false, true}},
        {53, true, {false, false, false, false, false}},
        {0, true, {true, true, true, true, true}},  // no vest
        {0, false, {false, false, false, false, false}},
        {49, true, {false, false, false, false, false}},  // ulVs
        {19, true, {false, false, false, false, false}},  // no entry
        {45, true, {false, false, false, false, false}},  // body armour in the vest slot
        {50, false, {false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.vest} << (c.present ? " present" : " absent"));
        const auto image = SaveBuilder::zeros(kImageSize)
                               .name(4, c.present ? "Fenn" : "")
                               .items(4, std::array<std::uint8_t, 12>{4, 15, 35, 39, 42, 45, c.vest,
                                                                      28, 73, 56, 50, 85})
                               .bytes();
        const Team team = load_team(image);
        EXPECT_EQ(pocket_marks(team, 4), c.lost);
        // Calling the rule directly as well shows that load_team passes it the right slot and
        // presence.
        EXPECT_EQ(loaded_pocket_marks(c.vest, c.present), c.lost);
        for (int s = 0; s < 7; ++s) {
            EXPECT_FALSE(team.lost[item_index(4, s)]) << "slot " << s;
        }
    }
}

// Slot 6 holds 53, which keeps all five pockets. If one of the 50s in the other slots were taken
// for the worn vest, the last three pockets would be marked.
TEST(Load, AVestInAPocketOrHandChangesNoMark) {
    const auto image =
        SaveBuilder::zeros(kImageSize)
            .name(1, "Brisk")
            .items(1, std::array<std::uint8_t, 12>{50, 50, 0, 0, 0, 0, 53, 50, 50, 50, 50, 50})
            .bytes();
    const Team team = load_team(image);
    for (bool lost : team.lost) {
        EXPECT_FALSE(lost);
    }
}

TEST(Load, ReadsAShortImageAsPaddedAndIgnoresBytesBeyondTheImage) {
    const auto full = SaveBuilder::random(24576, 99).name(0, "Ansel").name(1, "Calla").bytes();
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + 920);
    std::vector<std::uint8_t> padded = cut;
    padded.resize(kImageSize, 0);
    const std::vector<std::uint8_t> first(full.begin(), full.begin() + kImageSize);

    // Compares the fields filled from the image; cash_bonus, copy_source and copy_mode are left
    // out.
    auto same = [](const Team& a, const Team& b) {
        return a.item_values == b.item_values && a.point_values == b.point_values &&
               a.day_number == b.day_number && a.header == b.header && a.names == b.names &&
               a.present == b.present && a.lost == b.lost && a.camouflaged == b.camouflaged;
    };
    EXPECT_TRUE(same(load_team(cut), load_team(padded)));
    EXPECT_TRUE(same(load_team(full), load_team(first)));
    // Soldier 1's name (906 to 911) lies inside the 920 bytes, his points beyond them.
    const Team team = load_team(cut);
    EXPECT_TRUE(team.present[1]);
    // Soldier 1's record starts at 540, so his health is at 540 + 388 = 928, past the cut at 920,
    // and reads as zero.
    EXPECT_EQ(team.point_values[point_index(1, kHealth)], 0);
    // Soldier 2's name lies wholly past the cut, so it reads as empty and makes him absent.
    EXPECT_FALSE(team.present[2]);
}

}  // namespace
}  // namespace ironmarch::model
