// Pasted text reaches the focused text box only; the kit draws again only what changed,
// and that gives the same screen as drawing everything.
#include <gtest/gtest.h>

#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/text_box.h"
#include "support/kit_harness.h"

namespace ironmarch::forms {
namespace {

struct PasteTest : ::testing::Test {
    PasteTest() : form(h.kit.create_form("F", 4, 0)) {
        box.set_text(U"ab");
        button.on_click = [this] { ++clicks; };
        button.on_key_down = [this](const KeyEvent&) { ++keys; };
        h.kit.show(form);
        h.kit.present();
    }
    void paste(std::u32string text) { h.kit.dispatch({PasteEvent{std::move(text)}, Millis(0)}); }

    testing::KitHarness h;
    Form& form;
    TextBox& box = form.add<TextBox>(nullptr, "Text1", 0, Rect{2, 2, 6, 1});
    TextBox& other = form.add<TextBox>(nullptr, "Text1", 1, Rect{2, 4, 6, 1});
    CommandButton& button = form.add<CommandButton>(nullptr, "B", 0, Rect{20, 2, 8, 3});
    int clicks = 0;
    int keys = 0;
};

TEST_F(PasteTest, APasteGoesIntoTheFocusedBoxWithoutControlCharactersCutToItsWidth) {
    h.kit.set_focus(box);
    h.key(Key::End);
    paste(U"\tX\r\ny\x1b[A\u0085z12345");  // Esc, Tab and line ends are no text
    EXPECT_EQ(box.text(), U"abXy[Az1");
    EXPECT_EQ(box.cursor_index(), 8u);
    EXPECT_EQ(h.text(2, 2, 6), U"y[Az1 ");  // scrolled to keep the cursor in the box
    EXPECT_EQ(other.text(), U"");
    ASSERT_TRUE(h.backend.cursor);
    EXPECT_EQ(h.backend.cursor->col, 7);
    EXPECT_EQ(clicks + keys, 0);
}

TEST_F(PasteTest, APasteElsewhereIsIgnoredAndNeverActsAsKeys) {
    h.kit.set_focus(button);
    h.kit.present();
    const CellBuffer before = h.backend.last;
    paste(U"\r \t1");  // as keys: a click, another, the focus moved, a digit
    EXPECT_EQ(clicks + keys, 0);
    EXPECT_EQ(form.focused(), &button);
    EXPECT_EQ(box.text(), U"ab");
    EXPECT_EQ(h.backend.last, before);
}

TEST_F(PasteTest, AHugePasteTakesOnlyWhatTheBoxHolds) {
    h.kit.set_focus(box);
    paste(std::u32string(100000, U'q'));
    EXPECT_EQ(box.text(), U"qqqqqqab");
}

// Only the changed area is drawn again: what the backend shows is what a whole redraw
// would show, and cells outside the area are left alone.
TEST(RedrawTest, OnlyTheChangedControlsAreDrawnAgain) {
    testing::KitHarness h;
    Form& form = h.kit.create_form("F", 4, 0);
    auto& label = form.add<Label>(nullptr, "L", 0, Rect{0, 0, 10, 1});
    auto& button = form.add<CommandButton>(nullptr, "B", 0, Rect{0, 5, 8, 3});
    auto& box = form.add<TextBox>(nullptr, "T", 0, Rect{0, 10, 6, 1});
    label.set_caption(U"one");
    button.set_caption(U"Go");
    button.on_click = [&] { label.set_caption(U"two"); };
    h.kit.show(form);
    h.kit.present();
    const auto whole = [&] {
        CellBuffer all;
        form.draw(all);
        return all;
    };
    // A stray cell outside every control shows whether the kit drew more than it had to.
    CellBuffer& screen = const_cast<CellBuffer&>(h.kit.screen());
    screen.put(40, 40, U'#', 0x07);
    h.click(3, 6);  // the button takes the focus and changes the label
    EXPECT_EQ(h.text(0, 0, 3), U"two");
    EXPECT_EQ(h.cell(40, 40).ch, U'#') << "drew the whole screen for two controls";
    screen.put(40, 40, U' ', make_attr(4, 0));
    h.backend.last.put(40, 40, U' ', make_attr(4, 0));
    EXPECT_EQ(h.backend.last, whole());
    h.kit.set_focus(box);  // the focus leaves the button: both change
    h.type(U"hi");
    h.kit.present();
    EXPECT_EQ(h.backend.last, whole());
    const int presents = h.backend.presents;
    h.kit.present();  // nothing changed: nothing presented
    EXPECT_EQ(h.backend.presents, presents);
}

}  // namespace
}  // namespace ironmarch::forms
