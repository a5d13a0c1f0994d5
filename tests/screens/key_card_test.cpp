// The keys on screen: the card that '?' and Shift-F1 open on each screen, '?' as a character
// in a name box, and the key bar on the row below the screen where the display has one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using forms::Key;
using testing::ScreenHarness;
using testing::TempTree;

struct KeyCardTest : ::testing::Test {
    KeyCardTest() {
        tree.dir("start");
        testing::write_bytes(tree.path("start/TEAM.SAV"), testing::team_file());
        s = std::make_unique<ScreenHarness>(tree);
    }

    // Sends the key and, while the message box it opens waits, reads every row of the screen
    // and confirms the box; "" when no box came.
    std::u32string card_after(Key key, char32_t ch = 0, bool shift = false) {
        std::u32string seen;
        s->backend.on_wait = [&] {
            if (!s->kit.message_box_up()) return;
            for (int row = 0; row < forms::kScreenRows; ++row)
                seen += s->backend.last.row_text(row) + U'\n';
            s->queued.key(Key::Escape);
            s->backend.on_wait = nullptr;
        };
        s->key(key, ch, shift);
        s->backend.on_wait = nullptr;
        return seen;
    }
    void resize(int cols, int rows) const {
        s->kit.dispatch({forms::ResizeEvent{cols, rows}, forms::Millis(0)});
    }
    static bool has(const std::u32string& screen, std::u32string_view text) {
        return screen.find(text) != std::u32string::npos;
    }

    TempTree tree;
    std::unique_ptr<ScreenHarness> s;
};

TEST_F(KeyCardTest, EachScreenShowsItsOwnKeys) {
    auto& p = s->program;
    const std::u32string file = card_after(Key::Character, U'?');
    EXPECT_TRUE(has(file, U"Esc                  back to the team in edit")) << "file";
    EXPECT_TRUE(has(file, U"F10                  quit"));
    EXPECT_EQ(s->kit.top(), &p.file.form);  // the card closed, the screen as it was
    EXPECT_FALSE(s->kit.message_box_up());

    s->double_click_file("TEAM.SAV");
    ASSERT_EQ(s->kit.top()->focused(), &p.editor.item_button({0, 0}));
    // On an item button, whose keys jump: '?' is the card's, and so is Shift-F1.
    const std::u32string editor = card_after(Key::Character, U'?');
    EXPECT_TRUE(has(editor, U"Ctrl-U         undo             Ctrl-R  redo"));
    EXPECT_TRUE(has(editor, U"explosives, mechanical, marksmanship, expert class"));
    EXPECT_FALSE(has(editor, U"F10"));
    EXPECT_EQ(p.team->item_values[0], 4);  // the item stayed
    EXPECT_EQ(card_after(Key::F1, 0, true), editor);
    EXPECT_EQ(s->kit.top(), &p.editor.form);  // Shift-F1 is not F1: no explain screen

    s->key(Key::F1);
    ASSERT_EQ(s->kit.top(), &p.explain.form);
    const std::u32string explain = card_after(Key::Character, U'?');
    EXPECT_TRUE(has(explain, U"Esc Enter Space   back to the editor"));
    EXPECT_EQ(s->kit.top(), &p.explain.form);
}

TEST_F(KeyCardTest, InANameBoxTheQuestionMarkIsTypedAndShiftF1StillOpensTheCard) {
    s->double_click_file("TEAM.SAV");
    forms::TextBox& box = *s->program.editor.name_boxes[1];
    s->click(box);
    s->key(Key::Home);
    EXPECT_EQ(card_after(Key::Character, U'?'), U"");
    EXPECT_EQ(box.text(), U"?soldb");
    EXPECT_TRUE(has(card_after(Key::F1, 0, true), U"The points, left to right:"));
}

TEST_F(KeyCardTest, TheKeyBarShowsBelowTheScreenOnlyWhereARowIsToSpare) {
    EXPECT_EQ(s->backend.last.rows(), forms::kScreenRows);  // 80 x 50: no room for it
    resize(80, 51);
    ASSERT_EQ(s->backend.last.rows(), forms::kScreenRows + 1);
    const std::u32string bar = s->backend.last.row_text(forms::kScreenRows);
    EXPECT_TRUE(bar.starts_with(U"EnterLoad  EscBack  F10Quit  TabNext  ?Keys  ")) << "file";
    EXPECT_EQ(s->backend.last.at(0, 50).attr, forms::make_attr(0, 15));  // the key
    EXPECT_EQ(s->backend.last.at(5, 50).attr, forms::make_attr(3, 0));   // what it does
    EXPECT_EQ(s->backend.last.row_text(0), s->kit.screen().row_text(0));

    s->double_click_file("TEAM.SAV");
    EXPECT_TRUE(s->backend.last.row_text(50).starts_with(U"EscMenue  F1Explain  ^UUndo"));
    resize(79, 60);  // too narrow for the whole screen: a view, and no bar
    EXPECT_EQ(s->backend.last.rows(), 50);
    EXPECT_EQ(s->backend.last.cols(), 79);
}

}  // namespace
}  // namespace ironmarch::screens
