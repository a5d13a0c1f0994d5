#include <gtest/gtest.h>

#include <vector>

#include "screen_harness.h"

namespace ironmarch::screens {
namespace {

using forms::Rect;
using testing::ScreenHarness;
using testing::TempTree;

TEST(EditorScreen, PanelsStandWhereTheLayoutPutsThemForTheFirstAndLastSoldier) {
    TempTree tree;
    ScreenHarness s(tree);
    auto& e = s.program.editor;
    const int columns[] = {1, 7, 14, 20, 26, 33, 39, 46, 52, 58, 64, 70};
    for (int i : {0, 7}) {
        EXPECT_EQ(e.panels[i]->screen_rect(), (Rect{0, 1 + 6 * i, 77, 6}));
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(e.item_buttons[12 * i + slot]->screen_rect(),
                      (Rect{columns[slot], 2 + 6 * i, 6, 3}));
        EXPECT_EQ(e.camouflage_fields[i]->screen_rect(), (Rect{32, 2 + 6 * i, 1, 3}));
        EXPECT_EQ(e.name_labels[i]->screen_rect(), (Rect{1, 5 + 6 * i, 6, 1}));
        EXPECT_EQ(e.name_boxes[i]->screen_rect(), (Rect{7, 5 + 6 * i, 6, 1}));
        for (int a = 0; a < 9; ++a)
            EXPECT_EQ(e.point_labels[9 * i + a]->screen_rect(),
                      (Rect{70 - 7 * a, 5 + 6 * i, 6, 1}));
        EXPECT_EQ(e.source_buttons[i]->screen_rect(), (Rect{77, 1 + 6 * i, 3, 3}));
        EXPECT_EQ(e.copy_buttons[i]->screen_rect(), (Rect{77, 4 + 6 * i, 3, 3}));
    }
    s.kit.show(e.form);
    s.kit.present();
    EXPECT_EQ(s.text(1, 49, 78),
              U"[--------- MENUE ---------] [-- 720.896 $ CASH --] [-------- EXPLAIN --------]");
    EXPECT_EQ(s.cell(1, 49).attr, forms::make_attr(4, 12));
    EXPECT_EQ(s.cell(32, 2).attr, forms::make_attr(10, 0));
    EXPECT_EQ(s.text(32, 2, 1), U"C");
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
    std::vector<forms::Control*> expected;
    for (int i = 0; i < 8; ++i) {
        for (int slot = 0; slot < 12; ++slot) expected.push_back(e.item_buttons[12 * i + slot]);
        expected.push_back(e.name_boxes[i]);
    }
    expected.push_back(e.copy_buttons[0]);
    for (int i = 0; i < 8; ++i) expected.push_back(e.source_buttons[i]);
    for (int i = 1; i < 8; ++i) expected.push_back(e.copy_buttons[i]);
    EXPECT_EQ(e.form.tab_order(), expected);
}

}  // namespace
}  // namespace ironmarch::screens
