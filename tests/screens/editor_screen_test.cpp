/*
 * Checks what the editor screen shows and how the keyboard walks it, without making an edit. The
 * layout and tab order tests need no saved game: they look controls up by design name and index
 * and compare them with the screen's own members, with rectangles computed from the soldier
 * number, or with an expected sequence. The last test loads a team file first, because only a
 * loaded team tells present soldiers from absent ones. Drawn cells can be read only after the kit
 * has presented the form.
 */
#include <gtest/gtest.h>

#include <vector>

#include "screen_harness.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using forms::Rect;
using testing::ScreenHarness;
using testing::TempTree;

// The design indices of the item buttons and point labels.
int item(int i, int s) {
    return static_cast<int>(model::SoldierSlot{i, s}.index());
}
int point(int i, int a) {
    return static_cast<int>(model::SoldierAttribute{i, a}.index());
}

TEST(EditorScreen, PanelsStandWhereTheLayoutPutsThemForTheFirstAndLastSoldier) {
    TempTree tree;
    ScreenHarness s(tree);
    auto& e = s.program.editor;
    // Buttons are 6 wide, so the steps of 7 leave gaps at columns 13, 32 and 45; the camouflage
    // field stands in the one at 32.
    const int columns[] = {1, 7, 14, 20, 26, 33, 39, 46, 52, 58, 64, 70};
    // Each control of the layout is found by its design name and is the member of that name.
    auto at = [&](const char* name, int index) {
        forms::Control* c = e.form.find(name, index);
        EXPECT_NE(c, nullptr) << name << " " << index;
        // EXPECT_NE does not stop the test, so a missing control yields an empty rectangle and
        // fails the comparison instead of dereferencing null.
        return c ? c->screen_rect() : Rect{};
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(e.form.find("Rahmen1", i), e.panels[i]);
        EXPECT_EQ(e.form.find("Text1", i), e.name_boxes[i]);
        EXPECT_EQ(e.form.find("Bezeichnung7", i), e.camouflage_fields[i]);
        EXPECT_EQ(e.form.find("Befehl3", i), e.source_buttons[i]);
        EXPECT_EQ(e.form.find("Befehl2", i), e.copy_buttons[i]);
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(e.form.find("Befehl1", item(i, slot)), &e.item_button({i, slot}));
        for (int a = 0; a < 9; ++a)
            EXPECT_EQ(e.form.find("Bezeichnung1", point(i, a)), &e.point_label({i, a}));
    }
    EXPECT_EQ(e.form.find("Bezeichnung3", 0), e.menu_field);
    EXPECT_EQ(e.form.find("Bezeichnung3", 1), e.explain_field);
    EXPECT_EQ(e.form.find("Bezeichnung6", 0), e.cash_field);
    // Each panel is 6 rows high: soldier 7's starts at row 1 + 42 = 43 and ends at row 48, leaving
    // row 49 to the bottom fields.
    for (int i : {0, 7}) {
        EXPECT_EQ(at("Rahmen1", i), (Rect{0, 1 + 6 * i, 77, 6}));
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(at("Befehl1", item(i, slot)), (Rect{columns[slot], 2 + 6 * i, 6, 3}));
        EXPECT_EQ(at("Bezeichnung7", i), (Rect{32, 2 + 6 * i, 1, 3}));
        EXPECT_EQ(at("Bezeichnung2", i), (Rect{1, 5 + 6 * i, 6, 1}));
        EXPECT_EQ(at("Text1", i), (Rect{7, 5 + 6 * i, 6, 1}));
        // Point labels run from right to left: attribute 0 stands at column 70, attribute 8 at 70
        // - 56 = 14.
        for (int a = 0; a < 9; ++a)
            EXPECT_EQ(at("Bezeichnung1", point(i, a)), (Rect{70 - 7 * a, 5 + 6 * i, 6, 1}));
        EXPECT_EQ(at("Befehl3", i), (Rect{77, 1 + 6 * i, 3, 3}));
        EXPECT_EQ(at("Befehl2", i), (Rect{77, 4 + 6 * i, 3, 3}));
    }
    s.kit.show(e.form);
    s.kit.present();
    EXPECT_EQ(s.text(1, 49, 78),
              U"[--------- MENUE ---------] [-- 720.896 $ CASH --] [-------- EXPLAIN --------]");
    EXPECT_EQ(s.cell(1, 49).attr, forms::make_attr(4, 12));
    EXPECT_EQ(s.cell(32, 2).attr, forms::make_attr(10, 0));
    EXPECT_EQ(s.text(32, 2, 1), U"C");
    // The button covers columns 77 to 79 and rows 1 to 3, so this is its middle cell; soldier 1's
    // is 6 rows lower.
    EXPECT_EQ(s.cell(78, 2).back(), 4);  // soldier 0's "S" starts red
    EXPECT_EQ(s.cell(78, 8).back(), 2);
    EXPECT_EQ(s.text(1, 5, 12), U"Name: ----- ");
    EXPECT_EQ(s.text(70, 5, 6), U"1----1");
    EXPECT_EQ(s.cell(70, 5).attr, forms::make_attr(2, 10));
}

TEST(EditorScreen, TabOrderRunsPanelByPanelThenTheSourceAndCopyButtons) {
    TempTree tree;
    ScreenHarness s(tree);
    auto& e = s.program.editor;
    // Runs of the design's controls in tab order: name, first and last index.
    struct Run {
        const char* name;
        int first;
        int last;
    };
    std::vector<Run> runs;
    for (int i = 0; i < 8; ++i) {
        runs.push_back({"Befehl1", item(i, 0), item(i, 11)});  // the item buttons
        runs.push_back({"Text1", i, i});                       // the name box
    }
    // This button comes before the "S" buttons, so the "C" buttons need two runs.
    runs.push_back({"Befehl2", 0, 0});  // "C" of soldier 0
    runs.push_back({"Befehl3", 0, 7});  // the "S" buttons
    runs.push_back({"Befehl2", 1, 7});  // the other "C" buttons
    std::vector<forms::Control*> expected;
    for (const Run& run : runs)
        for (int k = run.first; k <= run.last; ++k) expected.push_back(e.form.find(run.name, k));
    // Comparing whole lists also catches a control that wrongly joins the tab order, such as a
    // point label.
    EXPECT_EQ(e.form.tab_order(), expected);
}

TEST(EditorScreen, AnAbsentSoldiersPanelDiffersInItsCharactersAlone) {
    // Where a terminal shows neither colours nor dim, the lines of the frame still tell.
    TempTree tree;
    tree.dir("start");
    testing::write_bytes(tree.path("start/TEAM.SAV"), testing::team_file());
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    ASSERT_FALSE(s.program.team->present[3]);
    s.kit.present();
    // Samples the top left corner, then the top, left, right and bottom edges; for soldier 3 the
    // top row is 19.
    const auto frame = [&](int soldier) {
        const int top = 1 + 6 * soldier;
        return std::u32string{s.cell(0, top).ch, s.cell(40, top).ch, s.cell(0, top + 2).ch,
                              s.cell(76, top + 3).ch, s.cell(40, top + 5).ch};
    };
    // The neighbours on both sides stay solid, so the dashed lines belong to soldier 3 alone.
    EXPECT_EQ(frame(2), U"┌─││─");
    EXPECT_EQ(frame(3), U"┌┄┆┆┄");
    EXPECT_EQ(frame(4), U"┌─││─");
}

}  // namespace
}  // namespace ironmarch::screens
