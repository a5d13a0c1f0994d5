// Loading a saved game onto the editor screen and saving the team into the selected file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "load_save_fixture.h"
#include "savegen.h"
#include "screen_harness.h"
#include "screens/version.h"

namespace ironmarch::screens {
namespace {

using savegen::SaveBuilder;
using testing::read_bytes;
using testing::ScreenHarness;
using testing::team_file;
using testing::write_bytes;

TEST_F(LoadSaveTest, ADoubleClickShowsTheTeamOnTheEditorScreen) {
    ScreenHarness s(tree);
    auto& e = s.program.editor;
    s.double_click_file("TEAM.SAV");
    ASSERT_EQ(s.kit.top(), &e.form);
    EXPECT_FALSE(s.kit.shown(s.program.file.form));
    EXPECT_EQ(s.program.file.file_name_label.caption(), U"TEAM.SAV");
    s.kit.present();
    // The day line over the title, the first panel's items, points and name.
    EXPECT_EQ(s.text(24, 0, 33), U"Day: 12  Northern pass           ");
    EXPECT_EQ(s.text(1, 3, 6), U"►.357◄");  // the first item button holds the focus
    EXPECT_EQ(s.text(7, 3, 6), U"  --  ");
    EXPECT_EQ(s.text(39, 3, 6), U" 2Vst ");
    EXPECT_EQ(s.text(46, 3, 6), U" gren ");
    EXPECT_EQ(s.text(1, 5, 12), U"Name: kira  ");
    EXPECT_EQ(s.text(14, 5, 6), U" 150  ");  // health, the leftmost point label
    EXPECT_EQ(s.text(70, 5, 6), U" 3    ");  // expert class, the rightmost
    // Colours: camouflaged, pockets 3 to 5 lost under the 2-pocket vest, soldier 0 source.
    EXPECT_EQ(s.cell(32, 2).back(), 4);
    EXPECT_EQ(s.cell(32, 8).back(), 10);
    std::vector<int> pockets;
    for (int s_ = 7; s_ < 12; ++s_) pockets.push_back(e.item_buttons[s_]->back_colour());
    EXPECT_EQ(pockets, (std::vector<int>{2, 2, 4, 4, 4}));
    EXPECT_EQ(e.source_buttons[0]->back_colour(), 4);
    EXPECT_EQ(e.cash_field->fore_colour(), 12);
    // Soldier 5: no vest, so all five pockets lost; an unknown value shows "-??-".
    EXPECT_EQ(e.item_button({5, 1}).caption(), U"-?\?-");
    for (const model::Pocket p : model::kPockets)
        EXPECT_EQ(e.item_button(model::SoldierSlot{5, 0}.pocket(p)).back_colour(), 4);
    // Soldier 3 is absent: his panel, "S" and "C" are disabled and drawn grey.
    EXPECT_FALSE(e.panels[3]->enabled());
    EXPECT_FALSE(e.source_buttons[3]->enabled());
    EXPECT_FALSE(e.copy_buttons[3]->enabled());
    EXPECT_TRUE(e.panels[4]->enabled());
    EXPECT_EQ(s.cell(3, 3 + 18).fore(), 8);
}

TEST_F(LoadSaveTest, AnAbsentSoldiersPanelReactsToNothing) {
    ScreenHarness s(tree);
    auto& e = s.program.editor;
    s.double_click_file("TEAM.SAV");
    auto* before = s.kit.top()->focused();
    s.click(s.program.editor.item_button({3, 0}));
    s.click(*s.program.editor.name_boxes[3]);
    s.click(*s.program.editor.source_buttons[3]);
    EXPECT_EQ(s.kit.top()->focused(), before);
    // Tab passes from soldier 2's name box straight to soldier 4's first item.
    s.kit.set_focus(*e.name_boxes[2]);
    s.key(forms::Key::Tab);
    EXPECT_EQ(s.kit.top()->focused(), e.item_buttons[12 * 4]);
}

TEST_F(LoadSaveTest, SaveWritesTheTeamIntoTheSelectedFileAndNothingElse) {
    ScreenHarness s(tree);
    auto& f = s.program.file;
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    ASSERT_EQ(s.kit.top(), &f.form);
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.backend.beeps, 0);
    EXPECT_EQ(f.save_button.caption(), U"Save");
    auto saved = read_bytes(tree.path("start/TEAM.SAV"));
    EXPECT_EQ(saved, team_saved_over(original));
    // A few bytes spelled out: the name, camouflage days, health twice, the constants.
    EXPECT_EQ(std::string(saved.begin() + 394, saved.begin() + 400), "Kira  ");
    EXPECT_EQ(saved[461], 255);
    EXPECT_EQ(saved[415], 150);
    EXPECT_EQ(saved[416], 150);
    EXPECT_EQ(saved[417], 0);
    EXPECT_EQ(saved[422], 100);
    // The absent soldier's record is untouched, and so is the cash field.
    int r3 = 28 + 512 * 3;
    EXPECT_TRUE(std::equal(saved.begin() + r3, saved.begin() + r3 + 512, original.begin() + r3));
    EXPECT_TRUE(std::equal(saved.begin() + 20720, saved.begin() + 20724, original.begin() + 20720));
    // The name boxes now show what was written: the text filled up with blanks.
    EXPECT_EQ(s.program.editor.name_boxes[0]->text(), U"kira      ");
    EXPECT_EQ(s.program.editor.name_boxes[3]->text(), U"");
}

TEST_F(LoadSaveTest, SaveGoesToTheFileSelectedAtThatMoment) {
    auto other = SaveBuilder::random(24576, 99).bytes();
    write_bytes(tree.path("start/OTHER.SAV"), other);
    ScreenHarness s(tree);
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.menu_field);
    s.click_file("OTHER.SAV");
    s.click(s.program.file.save_button);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
    EXPECT_EQ(read_bytes(tree.path("start/OTHER.SAV")), team_saved_over(other));
    // The backup beside it holds what it held before; the loaded file has none.
    EXPECT_EQ(read_bytes(tree.path("start/OTHER.SAV~")), other);
    EXPECT_FALSE(std::filesystem::exists(tree.path("start/TEAM.SAV~")));
}

TEST_F(LoadSaveTest, SavingBeforeAnyLoadChangesNoByte) {
    ScreenHarness s(tree);
    s.click_file("TEAM.SAV");
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_EQ(s.backend.beeps, 1);
    EXPECT_EQ(s.program.file.save_button.caption(), U"SAVE");
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV")), original);
}

TEST_F(LoadSaveTest, TheCashBonusNeedsAFileLongEnoughForIt) {
    // 4124 bytes hold the whole team but not the cash field: nothing at all is written.
    write_bytes(tree.path("start/FIT.SAV"), team_file(4124));
    ScreenHarness s(tree);
    s.double_click_file("FIT.SAV");
    s.click(*s.program.editor.cash_field);
    s.click(*s.program.editor.menu_field);
    s.expect_message();
    s.click(s.program.file.save_button);
    EXPECT_EQ(s.message, kCantSave);
    EXPECT_EQ(read_bytes(tree.path("start/FIT.SAV")), team_file(4124));
    // The long file takes the bonus: 00 00 0B at 20720, and 20723 keeps its byte.
    s.click_file("TEAM.SAV");
    s.click(s.program.file.save_button);
    auto saved = read_bytes(tree.path("start/TEAM.SAV"));
    EXPECT_EQ(std::vector<int>(saved.begin() + 20720, saved.begin() + 20724),
              (std::vector<int>{0x00, 0x00, 0x0B, original[20723]}));
}

TEST_F(LoadSaveTest, TheTitleNamesTheLoadedFile) {
    write_bytes(tree.path("start/A_RATHER_LONG_NAME.SAV"), original);
    ScreenHarness s(tree);
    s.kit.present();
    EXPECT_EQ(s.program.editor.title.caption().substr(56),
              std::u32string(5, U' ') + U"[ version " + kVersion + U" ]");
    s.double_click_file("TEAM.SAV");
    s.kit.present();
    EXPECT_EQ(s.text(1, 0, 23), U"[ Ironmarch Editor ]   ");
    EXPECT_EQ(s.text(57, 0, 22), U"          [ TEAM.SAV ]");
    // Another file loaded: its name, cut to fit.
    s.click(5, 49);
    s.double_click_file("A_RATHER_LONG_NAME.SAV");
    s.kit.present();
    EXPECT_EQ(s.text(57, 0, 22), U"[ A_RATHER_LONG_NA.. ]");
}

TEST_F(LoadSaveTest, MenueAndExplainCoverTheEditorAndOkUncoversIt) {
    ScreenHarness s(tree);
    auto& p = s.program;
    s.double_click_file("TEAM.SAV");
    s.click(*s.program.editor.explain_field);
    ASSERT_EQ(s.kit.top(), &p.explain.form);
    EXPECT_EQ(p.explain.form.focused(), &p.explain.ok_button);
    s.key(forms::Key::Enter);  // "ok"
    ASSERT_EQ(s.kit.top(), &p.editor.form);
    s.kit.present();
    EXPECT_EQ(s.text(1, 5, 12), U"Name: kira  ");
    s.click(*s.program.editor.menu_field);
    EXPECT_EQ(s.kit.top(), &p.file.form);
    EXPECT_TRUE(s.kit.shown(p.editor.form));
    s.kit.present();
    EXPECT_EQ(s.text(21, 4, 44), U"- Choose a saved game and click on it twice.");
    // Clicks on the title, the status line and a frame border do nothing.
    s.double_click_file("TEAM.SAV");
    auto screen = s.backend.last;
    s.click(3, 0);
    s.click(30, 0);
    s.click(0, 10);
    s.kit.present();
    EXPECT_EQ(s.backend.last, screen);
}

}  // namespace
}  // namespace ironmarch::screens
