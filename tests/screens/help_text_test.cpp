/*
 * Checks the three help captions in two ways, both on rows cut at their carriage returns: row
 * counts and widths against the labels, then chosen rows and the credits by their wording.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screens/help_text.h"
#include "support/test_case.h"

namespace ironmarch::screens {
namespace {

// Returns the rows without their CRs. Text after the last CR is not returned but fails the check
// below, and the caller still goes on: "ab\r\rc" gives "ab" and "", with start 4 against size 5.
std::vector<std::u32string> split_lines(const std::u32string& caption) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (std::size_t cr; (cr = caption.find(U'\r', start)) != std::u32string::npos; start = cr + 1)
        lines.push_back(caption.substr(start, cr - start));
    EXPECT_EQ(start, caption.size()) << "every line, the last one included, ends with a CR";
    return lines;
}

TEST(HelpText, EachPartFitsItsLabelWithOneLineBreakAfterEveryLine) {
    // Each part fills the rows of its label exactly.
    // A part and the rows of its label.
    const testing::TestCase<std::u32string, std::size_t> cases[] = {
        {help_part1(), 15}, {help_part2(), 17}, {help_part3(), 16}};
    for (const auto& c : cases) {
        auto lines = split_lines(c.in);
        EXPECT_EQ(lines.size(), c.out);
        // Width counts code points; shorter rows pass, as the empty first row of part one must.
        for (const auto& line : lines)
            EXPECT_LE(line.size(), 50u) << std::string(line.begin(), line.end());
    }
}

TEST(HelpText, ReadsAsOneTextAcrossTheThreeParts) {
    auto one = split_lines(help_part1());
    auto two = split_lines(help_part2());
    auto three = split_lines(help_part3());
    EXPECT_EQ(one[0], U"");
    EXPECT_EQ(one[1], std::u32string(50, U' '));
    EXPECT_EQ(one[2], std::u32string(50, U'-'));
    // This sentence runs on into part two, so moving a row across the boundary breaks both checks.
    EXPECT_EQ(one.back(), U"- click on 'Name:' (NOT! the name of the soldier, ");
    EXPECT_EQ(two.front(), U"  but the field LEFT of his name) and all points  ");
    EXPECT_EQ(three.front(), U"- Click on [-- MENUE --] to go to this screen.    ");
    EXPECT_EQ(three[5], std::u32string(50, U'-'));
    EXPECT_EQ(three[7], U"- ATTENTION: The red-coloured items will be lost  ");
    // The credits name the program, what it edits and its licence.
    std::u32string credits;
    // Rows 11 to 15 are joined without CRs, so a phrase may span two rows.
    for (std::size_t i = 11; i < three.size(); ++i) credits += three[i];
    for (const char32_t* word : {U"Ironmarch Editor", U"saved games of Ironmarch", U"MIT"})
        EXPECT_NE(credits.find(word), std::u32string::npos);
}

}  // namespace
}  // namespace ironmarch::screens
