/*
 * Checks how labels, frames, buttons and text boxes draw themselves and answer keys and clicks.
 * Each test adds its controls to the one form of the fixture, shows it, sends input through the
 * harness and compares the screen cells, the focus or the text. Colours and captions are set
 * before the form is shown, so the first drawing already has them.
 */
#include <gtest/gtest.h>

#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/text_box.h"
#include "support/kit_harness.h"

namespace ironmarch::forms {
namespace {

using testing::KitHarness;

struct ControlsTest : ::testing::Test {
    ControlsTest() : form(h.kit.create_form("F", 4, 0)) {}
    void show() {
        h.kit.show(form);
        h.kit.present();
    }
    // Must stay declared before the form: members are initialised in this order, and the form is
    // created by the kit in here.
    KitHarness h;
    Form& form;
};

TEST_F(ControlsTest, LabelBreaksLinesAtCarriageReturnsAndClipsToItsSize) {
    auto& l = form.add<Label>(nullptr, "L", 0, Rect{2, 1, 5, 3});
    l.set_back_colour(2);
    l.set_fore_colour(14);
    // Gives four lines, the third of them empty, for a label three rows high and five columns
    // wide. The second is cut to "two a" and doesn't wrap.
    l.set_caption(U"one\rtwo and more\r\rfour");
    show();
    EXPECT_EQ(h.text(0, 1, 9), U"  one    ");
    EXPECT_EQ(h.text(0, 2, 9), U"  two a  ");
    EXPECT_EQ(h.text(0, 3, 9), U"         ");
    EXPECT_EQ(h.text(0, 4, 9), U"         ");  // the fourth line lies below the label
    // Column 6 is the label's last, on its empty line: the label's colours fill its whole area,
    // text or not. Column 7 shows the form's own colours, 4 and 0.
    EXPECT_EQ(h.cell(6, 3).attr, make_attr(2, 14));
    EXPECT_EQ(h.cell(7, 3).attr, make_attr(4, 0));
}

TEST_F(ControlsTest, LabelBorderTakesTheOuterCells) {
    auto& l = form.add<Label>(nullptr, "L", 0, Rect{0, 0, 6, 3});
    l.set_border(Border::Double);
    // The border takes a cell on each side, which leaves 4 by 1 cells of the 6 by 3 and room for
    // "NAME" only.
    l.set_caption(U"NAME.SAV");
    show();
    EXPECT_EQ(h.text(0, 0, 6), U"╔════╗");
    EXPECT_EQ(h.text(0, 1, 6), U"║NAME║");
    EXPECT_EQ(h.text(0, 2, 6), U"╚════╝");
}

TEST_F(ControlsTest, FrameChildrenCountFromInsideTheBorderAndAreClippedByIt) {
    auto& f = form.add<Frame>(nullptr, "R", 0, Rect{10, 10, 8, 4});
    f.set_back_colour(2);
    auto& l = form.add<Label>(&f, "L", 0, Rect{0, 0, 20, 1});
    l.set_back_colour(2);
    l.set_caption(U"abcdefghij");
    show();
    // The child's origin is the frame's plus one for the border. Its rectangle keeps the full
    // width of 20; only the drawing is cut, to the 6 columns inside the frame.
    EXPECT_EQ(l.screen_rect(), (Rect{11, 11, 20, 1}));
    EXPECT_EQ(h.text(10, 10, 8), U"┌──────┐");
    EXPECT_EQ(h.text(10, 11, 9), U"│abcdef│ ");
    EXPECT_EQ(h.text(10, 13, 8), U"└──────┘");
}

TEST_F(ControlsTest, ButtonCentresItsCaptionOnItsBackColourAndMarksTheFocus) {
    auto& b = form.add<CommandButton>(nullptr, "B", 0, Rect{0, 0, 8, 3});
    auto& other = form.add<CommandButton>(nullptr, "O", 0, Rect{10, 0, 6, 3});
    b.set_back_colour(2);
    b.set_caption(U"SAVE");
    other.set_back_colour(2);
    other.set_caption(U"38er");
    show();
    EXPECT_EQ(h.text(0, 0, 8), U"        ");
    EXPECT_EQ(h.text(0, 1, 8), U"► SAVE ◄");  // the first button has the focus
    EXPECT_EQ(h.text(10, 1, 6), U" 38er ");
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 3; ++row) EXPECT_EQ(h.cell(col, row).back(), 2);
    // Column 12 lies on the caption, so this reads the text colour: 0 without the focus, 15 once
    // Tab has brought it here.
    EXPECT_EQ(h.cell(12, 1).fore(), 0);
    h.key(Key::Tab);
    EXPECT_EQ(h.text(0, 1, 8), U"  SAVE  ");
    EXPECT_EQ(h.text(10, 1, 6), U"►38er◄");
    EXPECT_EQ(h.cell(12, 1).fore(), 15);
}

TEST_F(ControlsTest, TextBoxEditsAndKeepsALongTextWhole) {
    auto& t = form.add<TextBox>(nullptr, "T", 0, Rect{0, 0, 6, 1});
    t.set_text(U"Kira");
    show();
    h.key(Key::End);
    h.type(U"nova");
    // The cursor now stands at index 8, behind the last character, and needs a cell of its own. In
    // six columns the view therefore starts at index 3, which puts the cursor in column 8 - 3 = 5.
    EXPECT_EQ(t.text(), U"Kiranova");
    EXPECT_EQ(h.text(0, 0, 6), U"anova ");  // scrolled so the cursor stays inside
    EXPECT_EQ(h.backend.cursor->col, 5);
    h.key(Key::Home);
    EXPECT_EQ(h.text(0, 0, 6), U"Kirano");
    // Delete takes the "K", Right steps over the "i" and Backspace takes it, leaving "ranova" with
    // the cursor at the front for the "X".
    h.key(Key::Delete);
    h.key(Key::Right);
    h.key(Key::Backspace);
    h.type(U"X");
    h.key(Key::Left);
    h.key(Key::Backspace);  // at the start: nothing to take
    EXPECT_EQ(t.text(), U"Xranova");
    h.key(Key::Home);
    h.key(Key::Backspace);
    h.key(Key::End);
    h.key(Key::Delete);
    EXPECT_EQ(t.text(), U"Xranova");
    EXPECT_EQ(t.cursor_index(), 7u);
}

TEST_F(ControlsTest, TextBoxKeysAtItsEdgesChangeNothing) {
    // A text longer than the box, so that the edges of the text and of the box differ.
    struct Case {
        const char* what;
        bool at_end;
        Key key;
    } cases[] = {
        {"Left at the start", false, Key::Left},  {"Backspace at the start", false, Key::Backspace},
        {"Home at the start", false, Key::Home},  {"Right at the end", true, Key::Right},
        {"Delete at the end", true, Key::Delete}, {"End at the end", true, Key::End},
    };
    auto& t = form.add<TextBox>(nullptr, "T", 0, Rect{0, 0, 6, 1});
    int changes = 0;
    t.on_change = [&] { ++changes; };
    show();
    for (const auto& c : cases) {
        // Setting the text from code must not count as a change, or the check for 0 after the loop
        // would fail.
        t.set_text(U"Kiranova");
        if (c.at_end) h.key(Key::End);
        h.kit.present();
        const std::u32string shown = h.text(0, 0, 6);
        const std::size_t cursor = t.cursor_index();
        h.key(c.key);
        h.kit.present();
        EXPECT_EQ(t.text(), U"Kiranova") << c.what;
        EXPECT_EQ(t.cursor_index(), cursor) << c.what;
        EXPECT_EQ(h.text(0, 0, 6), shown) << c.what;
        EXPECT_EQ(h.backend.cursor->col, c.at_end ? 5 : 0) << c.what;
    }
    EXPECT_EQ(changes, 0);
    // Only the user's edits raise Change.
    h.type(U"x");
    h.key(Key::Backspace);
    h.key(Key::Home);
    h.key(Key::Delete);
    // Typing, Backspace and Delete raise one Change each, and Home raises none.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(t.text(), U"iranova");
}

TEST_F(ControlsTest, AClickInAScrolledTextBoxPlacesTheCursorOnTheCharacterShown) {
    auto& t = form.add<TextBox>(nullptr, "T", 0, Rect{4, 2, 6, 1});
    t.set_text(U"Kiranova");
    show();
    h.click(5, 2);
    h.key(Key::End);  // "anova " shown, from the third character on
    h.kit.present();
    ASSERT_EQ(h.text(4, 2, 6), U"anova ");
    // Column 5 is the second cell of the box, and the view starts at index 3, so the cursor goes
    // to index 3 + 1 = 4. Ignoring the scrolling would put the "X" at index 1.
    h.click(5, 2, 1000);  // on the "n"
    h.type(U"X");
    EXPECT_EQ(t.text(), U"KiraXnova");
    h.kit.present();
    EXPECT_EQ(h.text(4, 2, 6), U"aXnova");
}

TEST_F(ControlsTest, UpAndDownLeaveATextBoxForTheControlsAboveAndBelow) {
    auto& above = form.add<CommandButton>(nullptr, "Above", 0, Rect{0, 0, 6, 1});
    auto& t = form.add<TextBox>(nullptr, "T", 0, Rect{0, 2, 6, 1});
    auto& below = form.add<CommandButton>(nullptr, "Below", 0, Rect{0, 4, 6, 1});
    t.set_text(U"ab");
    show();
    // Showing the form gives the focus to the first button, so the box has to be given it by hand.
    h.kit.set_focus(t);
    h.key(Key::Right);
    EXPECT_EQ(form.focused(), &t);  // Left and Right stay with the text cursor
    h.key(Key::Down);
    EXPECT_EQ(form.focused(), &below);
    // The first Up returns from the lower button to the box, the second leaves the box for the
    // upper one.
    h.key(Key::Up);
    h.key(Key::Up);
    EXPECT_EQ(form.focused(), &above);
}

TEST_F(ControlsTest, ClickingATextBoxPlacesTheCursorWhereClicked) {
    auto& t = form.add<TextBox>(nullptr, "T", 0, Rect{4, 2, 6, 1});
    form.add<CommandButton>(nullptr, "B", 0, Rect{20, 0, 4, 1});
    // The box was created first and would take the focus when shown. A later place in the tab
    // order gives it to the button, so that the click has to move it.
    t.set_tab_index(5);
    t.set_text(U"abc");
    show();
    h.click(5, 2);
    EXPECT_EQ(form.focused(), &t);
    h.type(U"Z");
    EXPECT_EQ(t.text(), U"aZbc");
    // Column 9 is the box's last cell, index 5, while the text has only 4 characters, so the
    // cursor stops at 4.
    h.click(9, 2);  // past the end: the cursor goes to the end
    h.type(U"!");
    EXPECT_EQ(t.text(), U"aZbc!");
}

}  // namespace
}  // namespace ironmarch::forms
