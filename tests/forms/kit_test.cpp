#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/text_box.h"
#include "support/event_printing.h"
#include "support/kit_harness.h"
#include "support/test_case.h"

namespace ironmarch::forms {
namespace {

using testing::KitHarness;

// A form with two buttons, a frame holding a button and a text box, and a label.
struct KitTest : ::testing::Test {
    KitTest()
        : form(h.kit.create_form("F", 1, 7)),
          a(form.add<CommandButton>(nullptr, "A", 0, Rect{0, 0, 6, 3})),
          b(form.add<CommandButton>(nullptr, "B", 0, Rect{10, 0, 6, 3})),
          frame(form.add<Frame>(nullptr, "Frame", 0, Rect{0, 5, 30, 6})),
          c(form.add<CommandButton>(&frame, "C", 0, Rect{0, 0, 6, 3})),
          t(form.add<TextBox>(&frame, "T", 0, Rect{10, 0, 6, 1})),
          label(form.add<Label>(nullptr, "L", 3, Rect{40, 0, 10, 1})) {
        for (auto* button : {&a, &b, &c}) {
            button->set_caption(std::u32string(1, static_cast<char32_t>(button->name()[0])));
            button->on_click = [this, button] { log.push_back(button->name() + " click"); };
        }
        label.on_click = [this] { log.push_back("L click"); };
        label.on_double_click = [this] { log.push_back("L dbl"); };
        h.kit.show(form);
        h.kit.present();
    }
    std::string focused() const { return form.focused() ? form.focused()->name() : "-"; }

    KitHarness h;
    Form& form;
    CommandButton& a;
    CommandButton& b;
    Frame& frame;
    CommandButton& c;
    TextBox& t;
    Label& label;
    std::vector<std::string> log;
};

TEST_F(KitTest, TabMovesTheFocusInTabOrderAndSkipsDisabledFrames) {
    EXPECT_EQ(focused(), "A");  // the first in tab order takes the focus when shown
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        h.key(Key::Tab);
        seen.push_back(focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "T", "A"}));
    h.key(Key::BackTab);
    EXPECT_EQ(focused(), "T");

    // Disabling the frame takes the focus from its child and keeps Tab away from both.
    frame.set_enabled(false);
    EXPECT_EQ(focused(), "A");
    h.key(Key::Tab);
    h.key(Key::Tab);
    EXPECT_EQ(focused(), "A");

    // An explicit tab order wins over the order of creation.
    a.set_tab_index(100);
    frame.set_enabled(true);
    h.key(Key::Tab);
    EXPECT_EQ(focused(), "B");
}

TEST_F(KitTest, ADisabledFrameSilencesItsChildren) {
    frame.set_enabled(false);
    h.click(1, 7);  // on C, inside the frame
    h.kit.set_focus(t);
    EXPECT_EQ(focused(), "A");  // a control in a disabled frame cannot take the focus
    h.type(U"x");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.text(), U"");
    // and it shows as grey text on its own back colour
    EXPECT_EQ(h.cell(1 + (6 - 1) / 2, 7).fore(), 8);

    frame.set_enabled(true);
    h.click(1, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"C click"}));
}

TEST_F(KitTest, ClicksAndDoubleClicksFollowThePressTimes) {
    // The presses as (column, time in ms), and the events they give.
    const testing::TestCase<std::vector<std::pair<int, int>>, std::vector<std::string>> cases[] = {
        {"one click on a label", {{40, 0}}, {"L click"}},
        {"second press within 500 ms", {{40, 0}, {40, 450}}, {"L click", "L dbl"}},
        {"exactly 500 ms counts", {{40, 0}, {40, 500}}, {"L click", "L dbl"}},
        {"too slow for a double click", {{40, 0}, {40, 501}}, {"L click", "L click"}},
        {"a third press starts afresh",
         {{40, 0}, {40, 100}, {40, 200}},
         {"L click", "L dbl", "L click"}},
        {"buttons click on every press",
         {{1, 0}, {1, 100}, {1, 200}},
         {"A click", "A click", "A click"}},
        {"another control in between",
         {{40, 0}, {11, 100}, {40, 200}},
         {"L click", "B click", "L click"}},
    };
    for (const auto& c : cases) {
        log.clear();
        int gap = 10000;
        for (auto [col, at] : c.in) h.click(col, 0, gap + at);
        h.press(70, 40, gap + 20000);  // empty form area: no control
        h.release(70, 40, gap + 20050);
        EXPECT_EQ(log, c.out) << c;
    }
}

TEST_F(KitTest, TheReleaseBelongsToTheControlThatSawThePress) {
    h.press(1, 0, 0);
    h.release(11, 0, 50);  // released over B
    h.press(11, 0, 1000);
    h.release(30, 30, 1050);  // released over nothing
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(focused(), "B");  // the press gave the focus all the same
}

TEST_F(KitTest, KeysOnAButtonRaiseKeyDownAndEnterOrSpaceClick) {
    std::vector<KeyEvent> keys;
    b.on_key_down = [&](const KeyEvent& key) { keys.push_back(key); };
    h.click(11, 0);  // focus on B
    log.clear();
    h.type(U"7");
    h.key(Key::Character, U'Q', true);
    h.key(Key::Enter);
    h.type(U" ");
    h.key(Key::Tab);
    EXPECT_EQ(keys, (std::vector<KeyEvent>{{Key::Character, U'7'},
                                           {Key::Character, U'Q', true},
                                           {Key::Enter},
                                           {Key::Character, U' '}}));
    EXPECT_EQ(log, (std::vector<std::string>{"B click", "B click"}));
    EXPECT_EQ(focused(), "C");
}

TEST_F(KitTest, ArrowsMoveTheFocusToTheNearestControlThatActsInTheirDirection) {
    // A label without a handler does nothing, so the arrows pass it by.
    form.add<Label>(nullptr, "Idle", 0, Rect{20, 0, 10, 1}).set_caption(U"idle");
    struct Case {
        std::string from;
        Key arrow;
        std::string to;
    } cases[] = {
        {"A", Key::Right, "B"}, {"B", Key::Right, "L"},  // past the idle label
        {"L", Key::Left, "B"},  {"B", Key::Left, "A"},
        {"A", Key::Left, "A"},  {"A", Key::Up, "A"},     // nothing there: the focus stays
        {"A", Key::Down, "C"},  {"C", Key::Right, "T"},  // into the frame, along its row
        {"T", Key::Up, "B"},    {"C", Key::Up, "A"},     // the nearest row in the same columns
        {"L", Key::Down, "T"},                           // none in its columns: the nearest row
        {"T", Key::Down, "T"},
    };
    for (const auto& c : cases) {
        h.kit.set_focus(*form.find(c.from, c.from == "L" ? 3 : 0));
        h.key(c.arrow);
        EXPECT_EQ(focused(), c.to) << c.from << " " << static_cast<int>(c.arrow);
    }
    // Disabled controls are passed by like any that cannot act.
    frame.set_enabled(false);
    h.kit.set_focus(a);
    h.key(Key::Down);
    EXPECT_EQ(focused(), "A");
}

TEST_F(KitTest, ALabelTakesTheFocusFromTheKeyboardOnlyAndActsOnItsKeys) {
    label.set_caption(U"Lbl");
    h.click(11, 0);  // B
    h.click(41, 0, 1000);
    EXPECT_EQ(focused(), "B");  // a click on the label acts but leaves the focus
    h.kit.present();
    EXPECT_EQ(h.text(40, 0, 10), U"Lbl       ");
    h.key(Key::Right);
    ASSERT_EQ(focused(), "L");
    h.kit.present();
    // Shown by its caption in reverse video, every letter kept, and the cursor on its first
    // letter; the rest of the label keeps its colours.
    EXPECT_EQ(h.text(40, 0, 10), U"Lbl       ");
    for (int col = 40; col < 43; ++col) {
        EXPECT_EQ(h.cell(col, 0).back(), label.fore_colour()) << col;
        EXPECT_EQ(h.cell(col, 0).fore(), label.back_colour()) << col;
    }
    EXPECT_EQ(h.cell(43, 0).back(), label.back_colour());
    ASSERT_TRUE(h.kit.top()->cursor());
    EXPECT_EQ(h.kit.top()->cursor()->col, 40);
    EXPECT_EQ(h.kit.top()->cursor()->row, 0);
    log.clear();
    h.key(Key::Enter);
    h.type(U" ");
    h.type(std::u32string(1, Label::kDoubleClickKey));
    h.type(U"x");  // no meaning on a label
    EXPECT_EQ(log, (std::vector<std::string>{"L click", "L click", "L dbl"}));
    // Tab leaves it for the tab order, which labels are not in.
    h.key(Key::Tab);
    EXPECT_EQ(focused(), "A");
}

TEST_F(KitTest, KeysThatNoControlUsesGoToTheForm) {
    std::vector<Key> form_keys;
    form.on_key = [&](const KeyEvent& key) {
        form_keys.push_back(key.key);
        return true;
    };
    std::vector<Key> button_keys;
    b.on_key_down = [&](const KeyEvent& key) { button_keys.push_back(key.key); };
    h.kit.set_focus(b);
    h.key(Key::Escape);
    h.key(Key::F1);
    h.key(Key::Enter);  // the button's own
    h.key(Key::Left);   // moves the focus
    EXPECT_EQ(focused(), "A");
    h.kit.set_focus(t);
    h.key(Key::Escape);  // a text box has no use for it either
    h.key(Key::Left);    // but moves its cursor with this one
    h.key(Key::F10);
    EXPECT_EQ(form_keys, (std::vector<Key>{Key::Escape, Key::F1, Key::Escape, Key::F10}));
    // The key-down handler still sees every key, as it came.
    EXPECT_EQ(button_keys, (std::vector<Key>{Key::Escape, Key::F1, Key::Enter, Key::Left}));
    EXPECT_EQ(focused(), "T");
}

TEST_F(KitTest, MessageBoxIsModalAndWaitsForConfirmation) {
    bool returned = false;
    a.on_click = [&] {
        h.kit.message_box(U"Can't read data!");
        returned = true;
    };
    // While the box is up: a click on B, a typed key and Tab all do nothing; Enter confirms.
    h.queued.click(11, 0);
    h.queued.type(U"x");
    h.queued.key(Key::Tab);
    h.queued.key(Key::Enter);
    h.click(1, 0);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(h.backend.queue.empty());
    EXPECT_EQ(focused(), "A");
    EXPECT_FALSE(h.kit.message_box_up());
    // The box is gone from the screen again.
    EXPECT_EQ(h.backend.last.row_text(24).find(U"Can't read data!"), std::u32string::npos);
}

TEST_F(KitTest, MessageBoxIsCentredWithOneOkButtonAndConfirmsByClick) {
    const std::u32string text = U"Can't Save datas!";
    int waits = 0;
    bool returned = false;
    a.on_click = [&] {
        h.kit.message_box(text);
        returned = true;
    };
    CellBuffer seen;
    h.backend.on_wait = [&] {
        if (waits++ > 0) return;
        seen = h.backend.last;
        // Find the button on the screen and answer with: a press outside released on the
        // button (not a click), then a real click on it.
        for (int row = 0; row < 50; ++row) {
            auto at = seen.row_text(row).find(U"OK");
            if (at == std::u32string::npos) continue;
            int col = static_cast<int>(at);
            h.queued.press(0, 0, 1000);
            h.queued.release(col, row, 2000);
            h.queued.click(col, row);
        }
    };
    h.click(1, 0);
    EXPECT_TRUE(returned);
    EXPECT_EQ(waits, 4);  // it took the real click to end the box

    int text_row = -1;
    for (int row = 0; row < 50; ++row)
        if (seen.row_text(row).find(text) != std::u32string::npos) text_row = row;
    ASSERT_GE(text_row, 0);
    EXPECT_NEAR(text_row, 25, 3);
    auto col = static_cast<int>(seen.row_text(text_row).find(text));
    EXPECT_NEAR(col + static_cast<int>(text.size()) / 2, 40, 1);
    // One button, and no title line above the text.
    int ok_count = 0;
    for (int row = 0; row < 50; ++row)
        if (seen.row_text(row).find(U"OK") != std::u32string::npos) ++ok_count;
    EXPECT_EQ(ok_count, 1);
}

TEST_F(KitTest, ShowBringsAFormToTheTopAndHideUncoversTheOneBelow) {
    Form& other = h.kit.create_form("Other", 2, 0);
    auto& l = other.add<Label>(nullptr, "X", 0, Rect{0, 0, 5, 1});
    l.set_caption(U"other");
    h.kit.show(other);
    h.kit.present();
    EXPECT_EQ(h.text(0, 0, 5), U"other");
    EXPECT_EQ(h.cell(20, 20).back(), 2);
    h.click(1, 0);  // the covered button is out of reach
    EXPECT_TRUE(log.empty());
    h.kit.hide(other);
    h.kit.present();
    EXPECT_EQ(h.cell(20, 20).back(), 1);
    EXPECT_EQ(h.kit.top(), &form);
    h.kit.show(other);
    h.kit.show(form);
    EXPECT_EQ(h.kit.top(), &form);
    EXPECT_TRUE(h.kit.shown(other));
}

TEST_F(KitTest, AChangeOfScreensBreaksAPendingDoubleClick) {
    // The label opens another form; once that is closed, a quick click on the label must be
    // a click again, not the second half of a double click.
    Form& other = h.kit.create_form("Other", 2, 0);
    auto& close = other.add<CommandButton>(nullptr, "Close", 0, Rect{0, 0, 6, 3});
    close.on_click = [&] { h.kit.hide(other); };
    label.on_click = [&] {
        log.push_back("open");
        h.kit.show(other);
    };
    h.click(40, 0, 0);
    h.key(Key::Enter);  // closes the other form at once
    h.click(40, 0, 200);
    EXPECT_EQ(log, (std::vector<std::string>{"open", "open"}));
}

TEST_F(KitTest, EndStopsTheLoopWithItsStatus) {
    b.on_click = [&] { h.kit.end(0); };
    h.queued.click(11, 0);
    h.queued.click(1, 0);  // never reached
    EXPECT_EQ(h.kit.run(), 0);
    EXPECT_EQ(h.backend.queue.size(), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(KitTest, ASignalEndsTheLoopWith128PlusItsNumber) {
    h.queued.signal(15);
    EXPECT_EQ(h.kit.run(), 128 + 15);
}

TEST_F(KitTest, OnlyChangesAreRedrawnAndEveryWriteShows) {
    int before = h.backend.presents;
    h.press(70, 40, 0);  // nothing there: nothing to present
    EXPECT_EQ(h.backend.presents, before);
    label.set_caption(U"new");
    h.kit.present();
    EXPECT_EQ(h.text(40, 0, 3), U"new");
    EXPECT_EQ(h.backend.presents, before + 1);
}

}  // namespace
}  // namespace ironmarch::forms
