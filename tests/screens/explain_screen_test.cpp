/*
 * Checks the explain screen from its source strings up to its behaviour. The item list captions
 * are first split into lines and compared with the catalogue, without any form. The other tests
 * show the form through the harness and check the group markers, the sample panel, the legend and
 * the focus order. Those that read text or cells present the form first, since they look at what
 * was drawn at fixed positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/catalogue.h"
#include "screen_harness.h"
#include "screens/explain_screen.h"

namespace ironmarch::screens {
namespace {

using testing::ScreenHarness;
using testing::TempTree;

// Cuts at each carriage return and keeps empty lines. The rest after the last break is added as
// well, so a caption ending in a break gives an empty last line: "a\rb\r" becomes "a", "b" and "".
std::vector<std::u32string> split(const std::u32string& caption) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (std::size_t cr; (cr = caption.find(U'\r', start)) != std::u32string::npos; start = cr + 1)
        lines.push_back(caption.substr(start, cr - start));
    lines.push_back(caption.substr(start));
    return lines;
}

TEST(ItemLists, HoldEveryDisplayStringOnceInValueOrderWithAnEmptyLinePerGroup) {
    auto captions = item_list_captions();
    auto l0 = split(captions[0]), l1 = split(captions[1]), l2 = split(captions[2]);
    // The three sizes add up to 36 + 39 + 26 = 101 lines; less the 11 empty ones counted below, 90
    // items remain.
    EXPECT_EQ(l0.size(), 36u);
    EXPECT_EQ(l1.size(), 39u);
    EXPECT_EQ(l2.size(), 26u);  // 25 lines, each ending with a break
    EXPECT_EQ(l2.back(), U"");
    EXPECT_NE(l0.back(), U"");
    EXPECT_NE(l1.back(), U"");
    EXPECT_NE(l1.front(), U"");  // group 3 goes on from list 0
    EXPECT_EQ(l0.back().substr(0, 4), U"expl");
    EXPECT_EQ(l1.front().substr(0, 4), U"helm");
    EXPECT_EQ(l1.back().substr(0, 4), U"medK");
    EXPECT_EQ(l2.front().substr(0, 4), U"tool");

    // Collecting the lines of all three lists in one vector lets a group run on from one list into
    // the next without upsetting the comparison.
    std::vector<std::u32string> entries;
    int empty = 0;
    for (const auto* list : {&l0, &l1, &l2})
        for (const auto& line : *list) {
            if (line.empty())
                ++empty;
            else
                entries.push_back(line);
        }
    EXPECT_EQ(empty, 10 + 1);  // one per group, and the break that ends list 2
    // The entry with value 0 is left out, as it has no line in the lists. Comparing whole vectors
    // catches a missing, doubled or misplaced item at once.
    std::vector<std::u32string> expected;
    for (const auto& e : model::catalogue())
        if (e.value != 0) expected.emplace_back(e.display.begin(), e.display.end());
    EXPECT_EQ(entries, expected);
}

TEST(ExplainScreen, MarkersStandOnTheEmptyLineAboveTheFirstItemOfTheirGroup) {
    TempTree tree;
    ScreenHarness s(tree);
    s.program.explain.show();
    s.kit.present();
    // Positions are those of the marker; the group's first item is expected one row below. Markers
    // on rows 10 and 20 leave nine items between them, those on 20 and 29 eight, so item 17 stands
    // on row 28.
    struct Case {
        int col, row;
        const char32_t* marker;
        const char32_t* first_item;
    } cases[] = {
        {2, 10, U"-----0", U"38er"},  {2, 20, U"-----1", U"m14R"},  {2, 29, U"-----2", U"sBmb"},
        {2, 40, U"-----3", U"E-fb"},  {28, 15, U"-----4", U"gasM"}, {28, 24, U"-----5", U"2Vst"},
        {28, 34, U"-----6", U"..14"}, {28, 43, U"-----7", U"camr"}, {54, 15, U"-----8", U"wFlg"},
        {54, 25, U"-----9", U"sile"},
    };
    for (const auto& c : cases) {
        // Six characters of marker and 18 dashes make up the 24 columns that are read.
        EXPECT_EQ(s.text(c.col, c.row, 24), c.marker + std::u32string(18, U'-'))
            << c.col << "," << c.row;
        EXPECT_EQ(s.text(c.col, c.row + 1, 4), c.first_item) << c.col << "," << c.row;
        EXPECT_EQ(s.cell(c.col, c.row).attr, forms::make_attr(2, 14));
    }
    // Values without a display string leave no line: 17 "mine" is followed by group 2.
    EXPECT_EQ(s.text(2, 28, 4), U"mine");
}

TEST(ExplainScreen, ShowsTheSamplePanelAndTheLegendInTheirBoxes) {
    TempTree tree;
    ScreenHarness s(tree);
    s.program.explain.show();
    s.kit.present();
    EXPECT_EQ(s.text(0, 0, 80), std::u32string(80, U'-'));
    EXPECT_EQ(s.cell(0, 0).attr, forms::make_attr(4, 14));
    EXPECT_EQ(s.text(1, 4, 12), U" left  righ ");
    EXPECT_EQ(s.text(26, 4, 14), U" ears   body  ");
    // The sample panel stands one row lower than soldier 0's panel in the editor, where this "C"
    // is on row 2.
    EXPECT_EQ(s.text(32, 3, 1), U"C");
    EXPECT_EQ(s.cell(32, 3).back(), 10);
    EXPECT_EQ(s.text(70, 4, 6), U" nr.5 ");
    EXPECT_EQ(s.text(1, 6, 12), U"Name: ------");
    EXPECT_EQ(s.text(14, 6, 4), U"hea.");
    EXPECT_EQ(s.text(70, 6, 4), U"cla.");
    EXPECT_EQ(s.cell(70, 6).fore(), 10);
    EXPECT_EQ(s.text(78, 3, 1), U"S");
    EXPECT_EQ(s.text(78, 6, 1), U"C");
    // The legend's twelve lines fill its bordered box of 14 rows exactly.
    EXPECT_EQ(s.text(54, 35, 24), U"┌──────────────────────┐");
    EXPECT_EQ(s.text(55, 36, 22), U"left / righ(t) = hands");
    EXPECT_EQ(s.text(55, 38, 18), std::u32string(18, U'-'));
    EXPECT_EQ(s.text(55, 47, 19), U"cla. = expert class");
    EXPECT_EQ(s.text(54, 48, 24), U"└──────────────────────┘");
    // The arrows at both ends mark the button that holds the focus, here "ok" right after the form
    // is shown.
    EXPECT_EQ(s.text(2, 48, 24), U"►          ok          ◄");
}

TEST(ExplainScreen, FocusStartsOnOkAndFollowsTheCardsOrder) {
    TempTree tree;
    ScreenHarness s(tree);
    auto& x = s.program.explain;
    x.show();
    // The control focused before the first Tab is recorded too, so 15 Tabs give 16 entries, and
    // the last must equal the first: the ring has 15 stops.
    std::vector<forms::Control*> order{x.form.focused()};
    for (int n = 0; n < 15; ++n) {
        s.key(forms::Key::Tab);
        order.push_back(x.form.focused());
    }
    // The design's names: "ok", "left", "S", "C", the other sample buttons, "ok" again.
    const std::pair<const char*, int> kOrder[] = {
        {"Befehl2", 0}, {"Befehl1", 12}, {"Befehl3", 0},  {"Befehl3", 1},
        {"Befehl1", 1}, {"Befehl1", 2},  {"Befehl1", 3},  {"Befehl1", 4},
        {"Befehl1", 5}, {"Befehl1", 6},  {"Befehl1", 7},  {"Befehl1", 8},
        {"Befehl1", 9}, {"Befehl1", 10}, {"Befehl1", 11}, {"Befehl2", 0},
    };
    std::vector<forms::Control*> expected;
    for (const auto& [name, index] : kOrder) expected.push_back(x.form.find(name, index));
    EXPECT_EQ(order, expected);
    // The sample buttons do nothing but take the focus.
    s.click(8, 4);
    // Column 8 on row 4 lies on the "righ" button, and pressing it must leave this form on top.
    EXPECT_EQ(s.kit.top(), &x.form);
    // This hits the "ok" button, which spans columns 2 to 25 on row 48 and hides the form.
    s.click(10, 48);
    EXPECT_FALSE(s.kit.shown(x.form));
}

}  // namespace
}  // namespace ironmarch::screens
