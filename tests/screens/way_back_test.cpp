// Esc from the file screen back to the team in edit, Enter on the file list's lit line, a
// double click on a point as one step of the history, and a name box left scrolled.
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

struct WayBackTest : ::testing::Test {
    WayBackTest() {
        tree.dir("start");
        testing::write_bytes(tree.path("start/TEAM.SAV"), original);
        s = std::make_unique<ScreenHarness>(tree);
    }
    EditorScreen& editor() const { return s->program.editor; }
    model::Team& team() const { return *s->program.team; }

    const std::vector<std::uint8_t> original = testing::team_file();
    TempTree tree;
    std::unique_ptr<ScreenHarness> s;
};

TEST_F(WayBackTest, EscBeforeAnyLoadStaysOnTheFileScreen) {
    auto& p = s->program;
    s->click_file("TEAM.SAV");
    s->key(Key::Escape);
    EXPECT_EQ(s->kit.top(), &p.file.form);
    EXPECT_FALSE(s->kit.shown(p.editor.form));
    EXPECT_FALSE(s->kit.ended());
    EXPECT_FALSE(p.team);
}

TEST_F(WayBackTest, EscGoesBackToTheEditsAndTheirHistoryAsTheyWere) {
    auto& p = s->program;
    s->double_click_file("TEAM.SAV");
    s->click(editor().point_label({1, 2}));  // 41 -> 42
    s->click(*editor().cash_field);
    s->right_click(editor().point_label({2, 4}));  // 43 -> 42
    const model::Team edited = team();
    s->click(*editor().menu_field);
    ASSERT_EQ(s->kit.top(), &p.file.form);
    s->key(Key::Escape);
    ASSERT_EQ(s->kit.top(), &p.editor.form);
    EXPECT_FALSE(s->kit.shown(p.file.form));
    EXPECT_EQ(team().point_values, edited.point_values);
    EXPECT_TRUE(team().cash_bonus);
    EXPECT_TRUE(editor().title.caption().ends_with(U"[ TEAM.SAV* ]"));
    // The history too: three edits to undo, one by one, then the bell.
    s->key(Key::CtrlU);
    EXPECT_EQ(team().point_values[9 * 2 + 4], 43);
    EXPECT_TRUE(team().cash_bonus);
    s->key(Key::CtrlU);
    EXPECT_FALSE(team().cash_bonus);
    s->key(Key::CtrlU);
    EXPECT_EQ(team().point_values[9 * 1 + 2], 41);
    const int beeps = s->backend.beeps;
    s->key(Key::CtrlU);
    EXPECT_EQ(s->backend.beeps, beeps + 1);
    s->key(Key::CtrlR);
    EXPECT_EQ(team().point_values[9 * 1 + 2], 42);
    // Nothing was written on the way.
    EXPECT_EQ(testing::read_bytes(tree.path("start/TEAM.SAV")), original);
}

TEST_F(WayBackTest, EnterOnTheFileListsLitLineLoadsIt) {
    auto& p = s->program;
    s->kit.set_focus(p.file.file_list);
    ASSERT_EQ(p.file.file_list.selected(), -1);
    s->key(Key::Enter);
    ASSERT_EQ(s->kit.top(), &p.editor.form);
    ASSERT_TRUE(p.team);
    EXPECT_EQ(p.file.file_list.file_name(), "TEAM.SAV");
    EXPECT_EQ(p.file.file_name_label.caption(), U"TEAM.SAV");
    EXPECT_EQ(team().names[0], U"kira");
}

TEST_F(WayBackTest, AMouseDoubleClickOnAPointIsOneStepAndTheKeysTwoStepsStayTwo) {
    s->double_click_file("TEAM.SAV");
    const model::SoldierAttribute at{1, 2};
    const int before = team().point_values[at.index()];
    s->double_click(editor().point_label(at));
    const int after = team().point_values[at.index()];
    ASSERT_NE(after, before);
    s->key(Key::CtrlU);
    EXPECT_EQ(team().point_values[at.index()], before);
    EXPECT_EQ(editor().point_label(at).caption(), model::number_text(before));
    s->key(Key::CtrlR);
    EXPECT_EQ(team().point_values[at.index()], after);
    // By keys, Space and the double click key are two edits, each undone on its own.
    s->kit.set_focus(editor().point_label(at));
    s->key(Key::Character, U' ');
    const int clicked = team().point_values[at.index()];
    s->key(Key::Character, forms::Label::kDoubleClickKey);
    s->key(Key::CtrlU);
    EXPECT_EQ(team().point_values[at.index()], clicked);
    s->key(Key::CtrlU);
    EXPECT_EQ(team().point_values[at.index()], after);
    // A double click whose first half came right after another edit joins only its own.
    s->click(*editor().cash_field);
    s->double_click(editor().point_label({2, 3}));
    s->key(Key::CtrlU);
    EXPECT_TRUE(team().cash_bonus);
    EXPECT_EQ(team().point_values[(model::SoldierAttribute{2, 3}.index())], 42);
}

TEST_F(WayBackTest, ANameBoxLeftShowsItsTextFromTheStart) {
    s->double_click_file("TEAM.SAV");
    forms::TextBox& box = *editor().name_boxes[2];
    s->click(box);
    s->key(Key::End);
    s->type(U"xyz");  // longer than the box: it scrolls
    ASSERT_EQ(box.text(), U"soldcxyz");
    s->key(Key::Tab);
    s->kit.present();
    const forms::Rect r = box.screen_rect();
    EXPECT_EQ(s->text(r.col, r.row, r.width), box.text().substr(0, r.width));
    // Left by a click elsewhere too.
    s->click(box);
    s->key(Key::End);
    s->type(U"w");
    s->click(*editor().cash_field);
    s->kit.present();
    EXPECT_EQ(s->text(r.col, r.row, r.width), box.text().substr(0, r.width));
}

TEST_F(WayBackTest, ADoubleClickOnAPointMarksTheTeamAsItThenDiffersFromTheFile) {
    s->double_click_file("TEAM.SAV");
    const model::SoldierAttribute at{1, 2};
    const auto marked = [&] { return editor().title.caption().ends_with(U"[ TEAM.SAV* ]"); };
    // A step back, then a double click: its first press takes the point back to the file's
    // value, its second raises it past: the team differs from the file again.
    s->right_click(editor().point_label(at));
    ASSERT_TRUE(marked());
    s->double_click(editor().point_label(at));
    EXPECT_TRUE(marked());
    s->key(Key::CtrlU);  // the double click, one step: the step back stays
    EXPECT_TRUE(marked());
    s->key(Key::CtrlU);
    EXPECT_FALSE(marked());
}

TEST_F(WayBackTest, TypingBetweenThePressesOfADoubleClickStaysAStepOfItsOwn) {
    s->double_click_file("TEAM.SAV");
    const model::SoldierAttribute at{1, 2};
    const int before = team().point_values[at.index()];
    s->click(*editor().name_boxes[0]);
    const forms::Rect r = editor().point_label(at).screen_rect();
    const int t = 1000000;          // after every event so far
    s->click(r.col + 1, r.row, t);  // a label: the name box keeps the focus
    s->key(Key::End);
    s->type(U"q");  // typed into the box between the two presses
    s->click(r.col + 1, r.row, t + 200);
    ASSERT_NE(team().point_values[at.index()], before);
    s->key(Key::CtrlU);  // the double click on its own: the name stays typed
    EXPECT_TRUE(team().names[0].ends_with(U"q"));
}

TEST_F(WayBackTest, ASaveIntoAnotherFileChosenBeforeEscNamesThatFileInTheTitle) {
    testing::write_bytes(tree.path("start/OTHER.SAV"), original);
    s.reset();
    s = std::make_unique<ScreenHarness>(tree);  // a file list that shows OTHER.SAV too
    s->double_click_file("TEAM.SAV");
    s->click(*editor().cash_field);
    s->click(*editor().menu_field);
    s->click_file("OTHER.SAV");
    ASSERT_EQ(s->program.file.file_list.file_name(), "OTHER.SAV");
    s->key(Key::Escape);
    ASSERT_EQ(s->kit.top(), &editor().form);
    s->click(*editor().menu_field);
    ASSERT_EQ(s->program.file.file_list.file_name(), "OTHER.SAV");
    s->click(s->program.file.save_button);
    ASSERT_EQ(s->program.file.save_button.caption(), U"Save");
    EXPECT_EQ(testing::read_bytes(tree.path("start/TEAM.SAV")), original);  // never saved
    EXPECT_NE(testing::read_bytes(tree.path("start/OTHER.SAV")), original);
    s->key(Key::Escape);
    EXPECT_TRUE(editor().title.caption().ends_with(U"[ OTHER.SAV ]"));
}

}  // namespace
}  // namespace ironmarch::screens
