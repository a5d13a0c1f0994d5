/*
 * Pins the item catalogue from outside: which values exist, their texts, the slots that take them
 * and the defaults they are saved with. The expected values are written as inclusive ranges and
 * expanded by one helper, while another finds what a slot takes by probing slot_accepts over a
 * wide span of integers. Some tests walk catalogue() and hold each entry against the lookup
 * functions; others compare chosen rows, and values without an entry, with literals.
 */
#include "model/catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/test_case.h"

namespace ironmarch::model {
namespace {

// Inclusive ranges of item values, written out as the catalogue lists them.
std::vector<int> values_in(std::initializer_list<std::pair<int, int>> ranges) {
    std::vector<int> values;
    for (auto [first, last] : ranges) {
        for (int v = first; v <= last; ++v) values.push_back(v);
    }
    return values;
}

// The ranges add up to 17 + 21 + 2 + 13 + 3 + 25 + 5 + 1 + 1 + 2 = 90 values. The empty slot's 0
// is left out, and gaps such as 18, 41 or 58 count as values without an entry.
const std::vector<int> kItemValues = values_in({{1, 17},
                                                {20, 40},
                                                {42, 43},
                                                {45, 57},
                                                {59, 61},
                                                {64, 88},
                                                {91, 95},
                                                {110, 110},
                                                {118, 118},
                                                {120, 121}});

// The values a slot offers, in the order stepping visits them.
std::vector<int> accepted_values(int slot) {
    std::vector<int> values;
    // The probe starts below zero and runs past 255, so a slot that took a negative value or one
    // too large for a byte would show up as an extra element.
    for (int v = -5; v <= 300; ++v) {
        if (slot_accepts(slot, v)) values.push_back(v);
    }
    return values;
}

TEST(Catalogue, HoldsTheEmptySlotAndExactlyTheNinetyItemValuesInAscendingOrder) {
    std::vector<int> values;
    for (const CatalogueEntry& entry : catalogue()) values.push_back(entry.value);
    // An empty catalogue has to stop the test here, because front() and begin() + 1 are undefined
    // on an empty vector.
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 0);
    // Comparing whole sequences catches a missing, extra, repeated or misplaced value at once.
    EXPECT_EQ(std::vector<int>(values.begin() + 1, values.end()), kItemValues);
    EXPECT_EQ(kItemValues.size(), 90u);
}

TEST(Catalogue, EveryCodeHasFourCharactersAndStartsItsDisplayString) {
    for (const CatalogueEntry& entry : catalogue()) {
        SCOPED_TRACE(entry.value);
        EXPECT_EQ(entry.code.size(), 4u);
        EXPECT_EQ(item_code(entry.value), entry.code);
        EXPECT_EQ(item_caption(entry.value), entry.code);
        if (entry.value == 0) continue;
        const std::string prefix = std::string(entry.code) + " - ";
        // The prefix is the four-character code plus three more, so a display text of 7 characters
        // or fewer has no name after the dash and would make the comparison below pointless.
        ASSERT_GT(entry.display.size(), prefix.size());
        EXPECT_EQ(entry.display.substr(0, prefix.size()), prefix);
        EXPECT_EQ(display_string(entry.value), entry.display);
    }
}

TEST(Catalogue, RowsKeepTheirTextsCharacterForCharacter) {
    struct Row {
        int value;
        std::string_view code;
        std::string_view display;
    };
    // Blanks count as text. The code "9mm " is padded to four characters, which puts two blanks
    // before its dash, and "Gun 38" is followed by four blanks; trimming either in the catalogue
    // fails the test.
    const Row rows[] = {
        {1, "38er", "38er - Gun 38    "},
        {3, "9mm ", "9mm  - 9mm Pistol"},
        {5, "+45 ", "+45  - Modified 45 "},
        {6, "+9mm", "+9mm - Modified 9mm  "},
        {66, "sScp", "sScp - Sniper ccope"},
        {68, "lStb", "lStb - Locator ctrobe"},
        {84, "jar ", "jar  - Jar"},
        {85, "rag ", "rag  - Rag"},
        {92, "bra ", "bra  - Bra with blood"},
        {110, "bJrn", "bJrn - Tolvia's Journal"},
        {121, "micr", "micr - Micro purifier"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(item_code(row.value), row.code);
        EXPECT_EQ(display_string(row.value), row.display);
    }
}

TEST(Catalogue, TheEmptySlotHasTheDashCodeButNoDisplayString) {
    EXPECT_EQ(item_code(0), " -- ");
    EXPECT_EQ(item_caption(0), " -- ");
    EXPECT_EQ(display_string(0), std::nullopt);
    for (int slot = 0; slot < 12; ++slot) {
        EXPECT_TRUE(slot_accepts(slot, 0)) << slot;
    }
    const SaveDefaults empty = save_defaults(0);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.mounted_value, 0);
    EXPECT_EQ(empty.stack_extra, 0);
}

TEST(Catalogue, ValuesWithoutAnEntryHaveNoCodeFitNoSlotAndSaveAsNinetyNine) {
    const std::set<int> known(kItemValues.begin(), kItemValues.end());
    for (int v = -1; v <= 256; ++v) {
        if (v == 0 || known.count(v) != 0) continue;
        SCOPED_TRACE(v);
        EXPECT_EQ(item_code(v), std::nullopt);
        // The backslash keeps the two question marks and the dash from forming a trigraph; the
        // string is the four characters of a code, dash, two question marks, dash.
        EXPECT_EQ(item_caption(v), "-?\?-");
        EXPECT_EQ(display_string(v), std::nullopt);
        for (int slot = 0; slot < 12; ++slot) {
            EXPECT_FALSE(slot_accepts(slot, v));
        }
        // An unknown value is not treated like an empty slot: it saves with count 99, where value
        // 0 saves with count 0.
        const SaveDefaults defaults = save_defaults(v);
        EXPECT_EQ(defaults.count, 99);
        EXPECT_EQ(defaults.mounted_value, 0);
        EXPECT_EQ(defaults.stack_extra, 0);
    }
}

TEST(Catalogue, EachSlotStepsThroughItsOwnGroupInValueOrder) {
    // Of the 90 item values 73 belong to this group. The other 17 fit one slot each among slots 2
    // to 6, split 4 + 2 + 2 + 4 + 5. Each list starts with 0, since any of the twelve slots may be
    // empty; slots -1 and 12 lie just outside and refuse even that.
    const std::vector<int> hands_and_pockets = values_in({{0, 17},
                                                          {20, 34},
                                                          {54, 57},
                                                          {59, 61},
                                                          {64, 88},
                                                          {91, 95},
                                                          {110, 110},
                                                          {118, 118},
                                                          {120, 121}});
    // Slots and the values each of them steps through.
    const testing::TestCase<std::vector<int>, std::vector<int>> cases[] = {
        {{0, 1, 7, 8, 9, 10, 11}, hands_and_pockets},
        {{2}, {0, 35, 36, 37, 38}},
        {{3}, {0, 39, 40}},
        {{4}, {0, 42, 43}},
        {{5}, {0, 45, 46, 47, 48}},
        {{6}, {0, 49, 50, 51, 52, 53}},
        {{-1, 12}, {}},
    };
    for (const auto& c : cases) {
        for (int slot : c.in) {
            EXPECT_EQ(accepted_values(slot), c.out) << "slot " << slot;
        }
    }
}

TEST(Catalogue, SaveDefaultsOfExampleItems) {
    struct Case {
        int value;
        int count;
        int mounted;
        int stack;
    };
    // The stack number leaves out the first piece, so 73 has count 3 and stack 2. A count above 1
    // does not imply a stack: 4 has count 10 and a mounted item instead.
    const Case cases[] = {
        {24, 5, 0, 4},   // stGr: four extra grenades
        {4, 10, 66, 0},  // .357 with the scope
        {2, 6, 91, 0},   // 45er with the silencer
        {15, 99, 0, 0},  // knif: nothing but the count
        {73, 3, 0, 2},   // faKt
        {64, 2, 0, 1},   // deto
        {39, 1, 0, 0},   // sunG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const SaveDefaults defaults = save_defaults(c.value);
        EXPECT_EQ(defaults.count, c.count);
        EXPECT_EQ(defaults.mounted_value, c.mounted);
        EXPECT_EQ(defaults.stack_extra, c.stack);
    }
}

TEST(Catalogue, MountedItemsArePartsOfFirearmsAndStacksCountTheirPieces) {
    EXPECT_EQ(item_code(kSniperScopeValue), "sScp");
    EXPECT_EQ(item_code(kSilencerValue), "sile");
    for (const CatalogueEntry& entry : catalogue()) {
        SCOPED_TRACE(entry.value);
        if (entry.mounted_value != 0) {
            EXPECT_TRUE(entry.mounted_value == kSniperScopeValue ||
                        entry.mounted_value == kSilencerValue);
            EXPECT_GE(entry.value, 1);
            EXPECT_LE(entry.value, 14);  // the firearms
            EXPECT_EQ(entry.stack_extra, 0);
        }
        if (entry.stack_extra != 0) {
            EXPECT_TRUE(entry.stack_extra == 1 || entry.stack_extra == 2 || entry.stack_extra == 4);
            // The relation is tested for stacks only, as in 5 = 4 + 1 for value 24; value 15 has
            // count 99 and no stack.
            EXPECT_EQ(entry.save_count, entry.stack_extra + 1);
        }
    }
}

}  // namespace
}  // namespace ironmarch::model
