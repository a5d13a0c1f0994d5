/*
 * Checks the patch that plan_save derives from a Team, and how apply_patch puts such a patch into
 * an image. A patch is a list of offsets with byte values covering just the fields that saving
 * owns, for present soldiers only, plus three bytes for the cash bonus. The plan also carries the
 * name boxes as they stand after saving, and a caller has to copy these back into the Team before
 * the next save. Most expected offsets are written as plain numbers, so a mistake in the layout
 * helpers can't hide itself.
 */
#include "model/save_plan.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "model/load.h"

namespace ironmarch::model {
namespace {

using Bytes12 = std::array<std::uint8_t, 12>;

// A team in which only soldier i is present, named and carrying value in slot s.
Team one_soldier(int i, int s = 0, int value = 0) {
    // The other soldiers rely on the Team defaults, which leave them absent and so out of the
    // patch.
    Team team;
    team.present[i] = true;
    team.names[i] = U"Wenna";
    team.item_values[item_index(i, s)] = value;
    return team;
}

// The bytes the patch writes at offsets first .. first + n - 1; fails the test
// when one of them is missing.
std::vector<std::uint8_t> patched(const SavePlan& plan, std::size_t first, std::size_t n) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t offset = first; offset < first + n; ++offset) {
        bool found = false;
        // The scan goes on after a match, so an offset listed twice yields an extra byte, and a
        // missing one leaves the result short. Either way the caller's comparison fails too.
        for (const PatchByte& byte : plan.patch) {
            if (byte.offset == offset) {
                bytes.push_back(byte.value);
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no byte at " << offset;
    }
    return bytes;
}

std::vector<std::uint8_t> to_vector(const Bytes12& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(Save, ItemSlotsAreWrittenAsNewFromTheCatalogue) {
    struct Case {
        int value;
        bool lost;
        Bytes12 bytes;
    };
    // The bytes are the value, its save count, 100, then a mounted item as value, 1, 100. From
    // byte 8 on there is one 100 for each extra piece of a stack: gren has count 5, so four of
    // them follow.
    const Case cases[] = {
        {4, false, {4, 10, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0}},        // .357, scope mounted
        {2, false, {2, 6, 100, 91, 1, 100, 0, 0, 0, 0, 0, 0}},         // 45er, silencer mounted
        {28, false, {28, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100}},  // gren, four extra
        {73, false, {73, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0}},      // faKt, two extra
        {64, false, {64, 2, 100, 0, 0, 0, 0, 0, 100, 0, 0, 0}},        // deto, one extra
        {15, false, {15, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},         // knif
        {200, false, {200, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},       // no entry
        {19, false, {19, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, false, {}},
        {4, true, {}},  // a lost slot is empty whatever it holds
        {200, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << (c.lost ? " lost" : ""));
        // The first and the last soldier are both tried, so a wrong distance between records would
        // show.
        for (int i : {0, 7}) {
            Team team = one_soldier(i, 9, c.value);
            team.lost[item_index(i, 9)] = c.lost;
            EXPECT_EQ(patched(plan_save(team), slot_offset(i, 9), 12), to_vector(c.bytes));
        }
        EXPECT_EQ(item_slot_bytes(c.value, c.lost), c.bytes);
    }
}

TEST(Save, WritesExactlyTheFieldsOfThePresentSoldier) {
    // File offsets worked out by hand for the first and the last record.
    auto range = [](std::set<std::uint32_t>& set, std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t offset = first; offset <= last; ++offset) set.insert(offset);
    };
    std::set<std::uint32_t> first, last;
    range(first, 28, 171);   // item slots
    range(first, 394, 399);  // name
    range(first, 415, 417);  // health copy, health, constant 0
    range(first, 422, 430);  // constant 100, agility .. expert class
    range(first, 461, 461);  // camouflage
    // Records are 512 bytes apart, so these are the first soldier's offsets plus 7 * 512 = 3584:
    // 28 becomes 3612 and 461 becomes 4045.
    range(last, 3612, 3755);
    range(last, 3978, 3983);
    range(last, 3999, 4001);
    range(last, 4006, 4014);
    range(last, 4045, 4045);

    for (auto [i, expected] : {std::pair{0, first}, std::pair{7, last}}) {
        std::set<std::uint32_t> offsets;
        for (const PatchByte& byte : plan_save(one_soldier(i)).patch) offsets.insert(byte.offset);
        // Comparing whole sets catches stray bytes as well as missing ones. A set hides
        // duplicates, which the test for ascending order covers.
        EXPECT_EQ(offsets, expected) << "soldier " << i;
    }
}

TEST(Save, AttributesHealthAndTheConstantBytes) {
    Team team = one_soldier(0);
    // Index 8 is the health, so the 18 it gets here is replaced by 73 on the next line. Indices 0
    // to 7 keep 10 to 17 and are written in reverse, agility first.
    for (int a = 0; a < 9; ++a) team.point_values[point_index(0, a)] = 10 + a;
    team.point_values[point_index(0, kHealth)] = 73;
    const SavePlan plan = plan_save(team);
    // 415 health copy, 416 health, 417 zero, 422 hundred, 423 agility .. 430 expert class.
    EXPECT_EQ(patched(plan, 415, 3), (std::vector<std::uint8_t>{73, 73, 0}));
    EXPECT_EQ(patched(plan, 422, 9),
              (std::vector<std::uint8_t>{100, 17, 16, 15, 14, 13, 12, 11, 10}));
}

TEST(Save, PointsOutsideAByteAreClamped) {
    Team team = one_soldier(0);
    team.point_values[point_index(0, kHealth)] = 300;
    team.point_values[point_index(0, kExpertClass)] = -4;
    const SavePlan plan = plan_save(team);
    // 300 becomes 255 in both the health and its copy, so clamping must come before the two are
    // written.
    EXPECT_EQ(patched(plan, 415, 2), (std::vector<std::uint8_t>{255, 255}));
    EXPECT_EQ(patched(plan, 430, 1), (std::vector<std::uint8_t>{0}));
}

// The Team holds no day count, so a soldier loaded with a count of 1 is saved with 255.
TEST(Save, CamouflageIsWrittenAsAFullCountOrNone) {
    for (bool on : {true, false}) {
        Team team = one_soldier(7);
        team.camouflaged[7] = on;
        EXPECT_EQ(patched(plan_save(team), 4045, 1),
                  std::vector<std::uint8_t>{static_cast<std::uint8_t>(on ? 255 : 0)});
    }
}

// The bytes come from the first six characters of the box, padded with blanks; the first is put in
// upper case and the others in lower case. If all six are blank, the name "Donisl" is used and
// also replaces the box. Otherwise the box keeps its full text and case and gains six blanks.
TEST(Save, NamesAreSixCharactersUpperThenLowerCase) {
    struct Case {
        std::u32string box;
        std::string bytes;     // written to the file
        std::u32string after;  // the name box after saving
    };
    // In "  ab" the first character is a blank, so the a stays in lower case. The bytes for
    // "ÑANDÚ" are split into two literals because the a after \xA5 would otherwise be read as
    // another hex digit.
    const Case cases[] = {
        {U"ivan", "Ivan  ", U"ivan      "},
        {U"McDonald", "Mcdona", U"McDonald      "},
        {U"oRLo", "Orlo  ", U"oRLo      "},
        {U"", "Donisl", U"Donisl"},
        {U"      Bo", "Donisl", U"Donisl"},  // only the first six count
        {U"  ab", "  ab  ", U"  ab      "},
        {U"élin", "\x90lin  ", U"élin      "},
        {U"ÑANDÚ",
         "\xA5"
         "and\xA3 ",
         U"ÑANDÚ      "},
        {U"ßig", "\xE1ig   ", U"ßig      "},  // no upper case partner
        {U"€uro", "?uro  ", U"€uro      "},   // not in the code page
        {U"x☺", "X\x01    ", U"x☺      "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Team team = one_soldier(3);
        team.names[3] = c.box;
        const SavePlan plan = plan_save(team);
        EXPECT_EQ(patched(plan, name_offset(3), 6),
                  std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(plan.names[3], c.after);
    }
}

// Soldier 6 has a name and an item but isn't present, so neither may reach the patch. An absent
// soldier's empty box also stays empty instead of becoming "Donisl", and no blanks are added to
// the other.
TEST(Save, AbsentSoldiersContributeNothingAndKeepTheirNameBox) {
    Team team = one_soldier(2);
    team.names[5] = U"";
    team.names[6] = U"------";
    team.item_values[item_index(6, 0)] = 4;
    const SavePlan plan = plan_save(team);
    for (const PatchByte& byte : plan.patch) {
        // Soldier 2's record covers offsets 1052 to 1563.
        EXPECT_GE(byte.offset, record_start(2));
        EXPECT_LT(byte.offset, record_start(3));
    }
    EXPECT_EQ(plan.names[5], U"");
    EXPECT_EQ(plan.names[6], U"------");

    EXPECT_TRUE(plan_save(Team{}).patch.empty());
}

TEST(Save, CashBonusWritesThreeBytesAfterTheSoldiers) {
    Team team = one_soldier(7);
    team.cash_bonus = true;
    const SavePlan plan = plan_save(team);
    // This has to stop the test when it fails, since stepping back three entries from the end of a
    // shorter patch is undefined.
    ASSERT_GE(plan.patch.size(), 3u);
    const std::vector<PatchByte> tail(plan.patch.end() - 3, plan.patch.end());
    EXPECT_EQ(tail, (std::vector<PatchByte>{{20720, 0x00}, {20721, 0x00}, {20722, 0x0B}}));

    team.cash_bonus = false;
    for (const PatchByte& byte : plan_save(team).patch) {
        EXPECT_LT(byte.offset, kImageSize);
    }
}

TEST(Save, PatchListsEachOffsetOnceInAscendingOrder) {
    Team team;
    for (int i = 0; i < 8; ++i) {
        // Soldiers 1, 4 and 7 are absent, so the order has to hold across gaps between records.
        team.present[i] = i % 3 != 1;
        team.names[i] = U"Calla";
        // The formula spreads the values over 0 to 129, mixing stacks, mounted items and values
        // without an entry: soldier 2's slot 0 gets 24 * 7 % 130 = 38.
        for (int s = 0; s < 12; ++s) team.item_values[item_index(i, s)] = (i * 12 + s) * 7 % 130;
    }
    team.cash_bonus = true;
    const SavePlan plan = plan_save(team);
    for (std::size_t k = 1; k < plan.patch.size(); ++k) {
        // A strict comparison of neighbours proves both the order and that no offset occurs twice.
        EXPECT_LT(plan.patch[k - 1].offset, plan.patch[k].offset) << k;
    }
}

TEST(Save, ASecondSaveWritesTheSameBytesAndAppendsSixMoreBlanks) {
    Team team = one_soldier(4, 6, 50);
    team.names[4] = U"ebba";
    team.lost[item_index(4, 11)] = true;
    const SavePlan first = plan_save(team);
    // With the box fed back, the second save sees "ebba" and six blanks. Its first six characters
    // give the same bytes as before, while the box grows to 4 + 12 = 16 characters.
    team.names = first.names;
    const SavePlan second = plan_save(team);
    EXPECT_EQ(second.patch, first.patch);
    EXPECT_EQ(second.names[4], U"ebba            ");
}

TEST(Save, ApplyingAPatchNeverLengthensTheImage) {
    std::vector<std::uint8_t> image(10, 0xAA);
    const std::vector<PatchByte> inside = {{0, 1}, {9, 2}};
    // Offset 10 is one past the end of a ten-byte image. The valid entry comes first to show that
    // a refused patch changes nothing, not even the bytes that would have fitted.
    const std::vector<PatchByte> beyond = {{0, 1}, {10, 2}};
    EXPECT_FALSE(apply_patch(image, beyond));
    EXPECT_EQ(image, std::vector<std::uint8_t>(10, 0xAA));
    EXPECT_TRUE(apply_patch(image, inside));
    EXPECT_EQ(image.front(), 1);
    EXPECT_EQ(image.back(), 2);
}

}  // namespace
}  // namespace ironmarch::model
