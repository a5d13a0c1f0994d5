// Clicks and keys on the editor screen's panels: each changes the team and shows the result
// in captions and colours at once; saving then writes what the screen shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_harness.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using forms::Key;
using testing::ScreenHarness;
using testing::TempTree;

struct EditingTest : ::testing::Test {
    EditingTest() { s.double_click_file("TEAM.SAV"); }
    void click_item(int soldier, int slot) { s.click(e.item_button({soldier, slot})); }
    void click_point(int soldier, int attribute) { s.click(e.point_label({soldier, attribute})); }
    std::u32string item(int soldier, int slot) const {
        return e.item_button({soldier, slot}).caption();
    }
    std::vector<int> pocket_colours(int soldier) const {
        std::vector<int> colours;
        for (const model::Pocket p : model::kPockets)
            colours.push_back(
                e.item_button(model::SoldierSlot{soldier, 0}.pocket(p)).back_colour());
        return colours;
    }
    std::vector<std::u32string> points(int soldier) const {
        std::vector<std::u32string> shown;
        for (int a = 0; a < 9; ++a) shown.push_back(e.point_label({soldier, a}).caption());
        return shown;
    }
    std::vector<int> sources() const {
        std::vector<int> colours;
        for (auto* b : e.source_buttons) colours.push_back(b->back_colour());
        return colours;
    }
    void save() {
        s.click(*e.menu_field);
        s.click_file("TEAM.SAV");
        s.click(s.program.file.save_button);
        ASSERT_EQ(s.program.file.save_button.caption(), U"Save");
    }

    TempTree tree;
    // Written before the harness starts, so that the file list shows it.
    std::vector<std::uint8_t> original = [this] {
        tree.dir("start");
        auto bytes = testing::team_file();
        testing::write_bytes(tree.path("start/TEAM.SAV"), bytes);
        return bytes;
    }();
    ScreenHarness s{tree};
    EditorScreen& e = s.program.editor;
};

TEST_F(EditingTest, ItemButtonsStepByClickAndJumpByDigitWithTheCaptionShownAtOnce) {
    click_item(0, 0);  // ".357" -> "+45 "
    s.kit.present();
    const forms::Rect first = e.item_button({0, 0}).screen_rect();
    EXPECT_EQ(s.text(first.col, first.row + 1, 6),
              U"►+45 ◄");  // the click gave the button the focus as well
    EXPECT_EQ(s.program.team->item_values[0], 5);
    const struct {
        Key key;
        char32_t ch;
        std::u32string caption;
    } keys[] = {
        {Key::Character, U'1', U"m14R"}, {Key::Character, U':', U"bJrn"},
        {Key::Character, U'a', U"bJrn"},                            // a letter changes nothing
        {Key::Left, 0, U"bJrn"},         {Key::Enter, 0, U"crBr"},  // Enter and Space click
        {Key::Character, U' ', U"aClc"}, {Key::Character, U'9', U"sile"},
    };
    for (const auto& k : keys) {
        s.key(k.key, k.ch);
        EXPECT_EQ(item(0, 0), k.caption) << static_cast<int>(k.ch);
    }
    // Tab takes the keyboard to the next slot, where a digit works the same way.
    s.key(Key::Tab);
    s.key(Key::Character, U'2');
    EXPECT_EQ(item(0, 1), U"sBmb");
    EXPECT_EQ(s.program.team->item_values[1], 20);
    // An unknown loaded value steps to the empty slot.
    click_item(5, 1);
    EXPECT_EQ(item(5, 1), U" -- ");
}

TEST_F(EditingTest, KeysBesideTheDigitsAndColonChangeNoItem) {
    // A hand, and the vest, whose jump would also change the pockets' marks.
    const model::Team before = *s.program.team;
    const forms::KeyEvent keys[] = {
        {Key::Character, U'/'},
        {Key::Character, U';'},
        {Key::Character, U'A'},
        {Key::Character, U'Z'},
        {Key::Character, U'é'},
        {Key::Character, U'\u0663'},
        {Key::Backspace},
        {Key::Delete},
        {Key::Insert},
        {Key::Left},
        {Key::Down},
    };
    for (const model::SoldierSlot at : {model::SoldierSlot{0, 0}, model::SoldierSlot{0, 6}}) {
        for (const forms::KeyEvent& key : keys) {
            s.kit.set_focus(e.item_button(at));
            s.key(key.key, key.ch);
            EXPECT_EQ(s.program.team->item_values, before.item_values)
                << "slot " << at.slot << " key " << static_cast<int>(key.key) << " "
                << static_cast<int>(key.ch);
            EXPECT_EQ(s.program.team->lost, before.lost) << "slot " << at.slot;
        }
    }
}

TEST_F(EditingTest, TheVestColoursThePocketsItCannotHold) {
    EXPECT_EQ(pocket_colours(0), (std::vector<int>{2, 2, 4, 4, 4}));  // "2Vst" as loaded
    click_item(0, 6);
    EXPECT_EQ(item(0, 6), U"3Vst");
    EXPECT_EQ(pocket_colours(0), (std::vector<int>{2, 2, 2, 4, 4}));
    s.key(Key::Character, U'0');
    EXPECT_EQ(item(0, 6), U" -- ");
    EXPECT_EQ(pocket_colours(0), (std::vector<int>{4, 4, 4, 4, 4}));
    s.key(Key::Character, U'5');
    EXPECT_EQ(item(0, 6), U"2Vst");
    EXPECT_EQ(pocket_colours(0), (std::vector<int>{2, 2, 4, 4, 4}));
    s.kit.present();
    const forms::Rect pocket = e.item_button({0, 9}).screen_rect();
    EXPECT_EQ(s.cell(pocket.col, pocket.row + 1).back(), 4);
    // A click on a pocket changes its item, never its mark.
    click_item(0, 9);
    EXPECT_EQ(item(0, 9), U"medK");
    EXPECT_EQ(e.item_buttons[9]->back_colour(), 4);
    // Other soldiers' pockets keep their colours.
    EXPECT_EQ(pocket_colours(1), (std::vector<int>{2, 2, 2, 2, 2}));
}

TEST_F(EditingTest, PointLabelsTakeClicksDoubleClicksAndNameSetsTheMaximum) {
    click_point(0, 8);                      // health 150 wraps to 0
    s.double_click(e.point_label({0, 1}));  // marksmanship 40 -> 41 -> 50
    click_point(0, 0);                      // expert class 3 -> 4
    EXPECT_EQ(points(0), (std::vector<std::u32string>{U" 4", U" 50", U" 41", U" 42", U" 43", U" 44",
                                                      U" 45", U" 46", U" 0"}));
    EXPECT_EQ(s.program.team->point_values[1], 50);
    s.kit.present();
    const forms::Rect marksmanship = e.point_label({0, 1}).screen_rect();
    EXPECT_EQ(s.text(marksmanship.col, marksmanship.row, 6), U" 50   ");
    s.click(*e.name_labels[2]);  // "Name:" of soldier 2
    EXPECT_EQ(points(2), (std::vector<std::u32string>{U" 9", U" 100", U" 100", U" 100", U" 100",
                                                      U" 100", U" 100", U" 100", U" 100"}));
    EXPECT_EQ(points(1), (std::vector<std::u32string>{U" 3", U" 40", U" 41", U" 42", U" 43", U" 44",
                                                      U" 45", U" 46", U" 80"}));
}

TEST_F(EditingTest, CamouflageAndCashToggleTheirColours) {
    EXPECT_EQ(e.camouflage_fields[0]->back_colour(), 4);
    s.click(*e.camouflage_fields[0]);
    EXPECT_EQ(e.camouflage_fields[0]->back_colour(), 10);
    s.click(*e.camouflage_fields[1]);
    EXPECT_EQ(e.camouflage_fields[1]->back_colour(), 4);
    s.click(*e.cash_field);
    s.kit.present();
    EXPECT_EQ(s.cell(e.cash_field->screen_rect().col + 6, 49).fore(), 14);
    s.click(*e.cash_field);
    EXPECT_EQ(e.cash_field->fore_colour(), 12);
}

TEST_F(EditingTest, SourceAndCopyButtonsCopyOntoAnotherSoldierAndShowIt) {
    s.click(*e.source_buttons[1]);  // "S" of soldier 1
    EXPECT_EQ(sources(), (std::vector<int>{2, 4, 2, 2, 2, 2, 2, 2}));
    s.click(*e.source_buttons[1]);
    s.click(*e.source_buttons[1]);
    EXPECT_EQ(sources(), (std::vector<int>{2, 6, 2, 2, 2, 2, 2, 2}));  // points only
    s.click(*e.name_labels[1]);                                        // soldier 1 to the maximum
    s.click(*e.copy_buttons[0]);                                       // "C" of soldier 0
    const std::vector<std::u32string> maximum = {U" 9",   U" 100", U" 100", U" 100", U" 100",
                                                 U" 100", U" 100", U" 100", U" 100"};
    EXPECT_EQ(points(0), maximum);
    EXPECT_EQ(points(1), maximum);
    EXPECT_EQ(item(0, 0), U".357");  // the items stayed
    // By keyboard: Enter on soldier 0's "S" makes him the source with items and points.
    s.kit.set_focus(*e.source_buttons[0]);
    s.key(Key::Enter);
    EXPECT_EQ(sources(), (std::vector<int>{4, 2, 2, 2, 2, 2, 2, 2}));
    s.click(*e.copy_buttons[5]);  // "C" of soldier 5
    const std::vector<std::u32string> kira_items = {U".357", U" -- ", U" -- ", U" -- ",
                                                    U" -- ", U" -- ", U"2Vst", U"gren",
                                                    U" -- ", U"faKt", U" -- ", U" -- "};
    for (int slot = 0; slot < 12; ++slot) {
        EXPECT_EQ(item(5, slot), kira_items[slot]) << slot;
        EXPECT_EQ(item(0, slot), kira_items[slot]) << slot;
    }
    EXPECT_EQ(points(5), maximum);
    EXPECT_EQ(e.camouflage_fields[5]->back_colour(), 4);
    // The destination keeps its name and its pocket marks (all lost: it had no vest).
    EXPECT_EQ(e.name_boxes[5]->text(), U"soldf");
    EXPECT_EQ(pocket_colours(5), (std::vector<int>{4, 4, 4, 4, 4}));
    // "C" of the source itself changes nothing.
    auto before = s.program.team->item_values;
    s.click(*e.copy_buttons[0]);
    EXPECT_EQ(s.program.team->item_values, before);
}

TEST_F(EditingTest, AnAbsentSoldierTakesNoEdit) {
    const model::Team before = *s.program.team;
    click_item(3, 0);
    click_item(3, 6);
    click_point(3, 4);
    s.double_click(e.point_label({3, 5}));
    s.click(*e.name_labels[3]);
    s.click(*e.camouflage_fields[3]);
    s.click(*e.source_buttons[3]);  // "S"
    s.click(*e.copy_buttons[3]);    // "C"
    const model::Team& after = *s.program.team;
    EXPECT_EQ(after.item_values, before.item_values);
    EXPECT_EQ(after.point_values, before.point_values);
    EXPECT_EQ(after.lost, before.lost);
    EXPECT_EQ(after.camouflaged, before.camouflaged);
    EXPECT_EQ(after.copy_source, before.copy_source);
    EXPECT_EQ(sources(), (std::vector<int>{4, 2, 2, 2, 2, 2, 2, 2}));
}

TEST_F(EditingTest, SavingWritesWhatTheEditsShow) {
    click_item(0, 0);                  // "+45 ": a silencer mounted
    s.click(*e.camouflage_fields[0]);  // camouflage off
    click_point(0, 8);                 // health 0
    s.click(*e.cash_field);            // cash on
    s.click(*e.name_boxes[0]);
    s.key(Key::End);
    s.key(Key::Backspace);
    for (char32_t c : std::u32string(U"RAVERS")) s.key(Key::Character, c);
    save();
    auto saved = testing::read_bytes(tree.path("start/TEAM.SAV"));
    const std::size_t r0 = 28;
    EXPECT_EQ(std::vector<int>(saved.begin() + r0, saved.begin() + r0 + 12),
              (std::vector<int>{5, 6, 100, 91, 1, 100, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(saved[r0 + 433], 0);
    EXPECT_EQ(saved[r0 + 387], 0);
    EXPECT_EQ(saved[r0 + 388], 0);
    EXPECT_EQ(std::string(saved.begin() + r0 + 366, saved.begin() + r0 + 372), "Kirrav");
    EXPECT_EQ(std::vector<int>(saved.begin() + 20720, saved.begin() + 20724),
              (std::vector<int>{0, 0, 0x0B, original[20723]}));
    // The box keeps the whole typed name, filled up with the blanks saving adds.
    EXPECT_EQ(e.name_boxes[0]->text(), U"kirRAVERS      ");
}

// A pasted name is an edit like a typed one: it reaches the team, and saving writes it.
TEST_F(EditingTest, APastedNameIsSaved) {
    s.click(*e.name_boxes[0]);
    s.key(Key::Home);
    s.paste(U"Zo\tE");  // the tab is no text
    EXPECT_EQ(e.name_boxes[0]->text(), U"ZoEkira");
    save();
    auto saved = testing::read_bytes(tree.path("start/TEAM.SAV"));
    EXPECT_EQ(std::string(saved.begin() + 28 + 366, saved.begin() + 28 + 372), "Zoekir");
}

}  // namespace
}  // namespace ironmarch::screens
