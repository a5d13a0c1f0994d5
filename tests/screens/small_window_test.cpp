// The editor screen through the view of a small display: the title with the file name and
// its mark stays in view, and a click on a mark at the view's edge moves the view, nothing
// else.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using testing::ScreenHarness;
using testing::TempTree;

struct SmallWindowTest : ::testing::Test {
    SmallWindowTest() {
        tree.dir("start");
        testing::write_bytes(tree.path("start/TEAM.SAV"), original);
        s = std::make_unique<ScreenHarness>(tree);
        s->kit.dispatch({forms::ResizeEvent{60, 20}, forms::Millis(0)});
        // The file list at rows 28 to 41 is in view, with the focus on it.
        s->kit.set_focus(s->program.file.file_list);
        s->kit.present();
        const int row = s->file_row("TEAM.SAV") - s->kit.view().area().row;
        s->double_click(2, row);
        EXPECT_EQ(s->kit.top(), &s->program.editor.form);
    }
    forms::Rect view() const { return s->kit.view().area(); }
    // The column of a mark on a row of the display, or -1.
    int mark_col(int row, char32_t mark) const {
        const auto at = s->backend.last.row_text(row).find(mark);
        return at == std::u32string::npos ? -1 : static_cast<int>(at);
    }

    const std::vector<std::uint8_t> original = testing::team_file();
    TempTree tree;
    std::unique_ptr<ScreenHarness> s;
};

TEST_F(SmallWindowTest, TheTitleWithTheFileNameAndItsMarkStaysInView) {
    auto& e = s->program.editor;
    ASSERT_EQ(view(), (forms::Rect{0, 0, 60, 20}));
    // 60 columns: the title's right end shows at the view's right end, where it ends on the
    // screen too once the view goes right as far as it can.
    EXPECT_EQ(s->text(47, 0, 13), U"[ TEAM.SAV ] ");
    EXPECT_EQ(s->text(0, 0, 30), s->kit.screen().row_text(0).substr(0, 30));
    // Down the screen by the wheel, over a panel's frame, to the last soldier's panel: an
    // edit there marks the title, which is still the top row.
    for (int n = 0; n < 12; ++n) s->wheel(40, 10, true);
    ASSERT_EQ(view().row, 30);
    s->click(e.point_label({7, 5}).screen_rect().col + 1,
             e.point_label({7, 5}).screen_rect().row - 30);
    ASSERT_TRUE(e.unsaved());
    EXPECT_EQ(s->text(46, 0, 14), U"[ TEAM.SAV* ] ");
    EXPECT_EQ(s->cell(0, 0), s->kit.screen().at(0, 0));
    EXPECT_GE(mark_col(0, U'▲'), 0);
    EXPECT_EQ(s->text(0, 1, 60), s->kit.screen().row_text(31).substr(0, 60));
    // And across: the view's right end shows the screen's.
    for (int n = 0; n < 4; ++n) s->key(forms::Key::Right, 0, true);
    ASSERT_EQ(view().col, 20);
    const std::u32string top = s->kit.screen().row_text(0).substr(20, 60);
    EXPECT_EQ(s->text(0, 0, 20), top.substr(0, 20));
    EXPECT_EQ(s->text(40, 0, 20), top.substr(40, 20));
}

TEST_F(SmallWindowTest, AClickOnAnEdgeMarkMovesTheViewAndEditsNothing) {
    const model::Team before = *s->program.team;
    const int down = mark_col(19, U'▼');
    ASSERT_GE(down, 0);
    // Under the mark lies a frame or a blank, never a letter of the screen.
    const char32_t under = s->kit.screen().at(down, 19).ch;
    EXPECT_TRUE(under == U' ' || (under >= U'─' && under <= U'╿')) << static_cast<int>(under);
    s->click(down, 19);
    EXPECT_EQ(view().row, 3);
    s->double_click(down, 19);  // every press counts
    EXPECT_EQ(view().row, 9);
    const int up = mark_col(0, U'▲');
    ASSERT_GE(up, 0);
    s->click(up, 0);
    EXPECT_EQ(view().row, 6);
    EXPECT_EQ(s->program.team->point_values, before.point_values);
    EXPECT_EQ(s->program.team->item_values, before.item_values);
    EXPECT_FALSE(s->program.editor.unsaved());
}

}  // namespace
}  // namespace ironmarch::screens
