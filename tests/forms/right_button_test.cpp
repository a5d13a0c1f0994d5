// The right button and its key: a press and release of the right button on a control that
// acts on it is a right click, '-' does the same from the keyboard, and everywhere else the
// right button does nothing. And the name box's end of a visit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/label.h"
#include "forms/text_box.h"
#include "support/kit_harness.h"

namespace ironmarch::forms {
namespace {

using testing::KitHarness;

// A button and a label with a right click, a button and a text box without.
struct RightButtonTest : ::testing::Test {
    RightButtonTest()
        : form(h.kit.create_form("F", 1, 7)),
          plain(form.add<CommandButton>(nullptr, "P", 0, Rect{0, 0, 6, 3})),
          stepping(form.add<CommandButton>(nullptr, "S", 4, Rect{10, 0, 6, 3})),
          label(form.add<Label>(nullptr, "L", 7, Rect{20, 0, 6, 1})),
          box(form.add<TextBox>(nullptr, "T", 0, Rect{30, 0, 6, 1})) {
        auto logger = [this](std::string what) { return [this, what] { log.push_back(what); }; };
        plain.on_click = logger("P click");
        plain.on_key_down = [this](const KeyEvent& key) {
            log.push_back("P key " + std::string(1, static_cast<char>(key.ch)));
        };
        stepping.on_click = logger("S click");
        stepping.on_right_click = logger("S right");
        stepping.on_key_down = [this](const KeyEvent& key) {
            log.push_back("S key " + std::string(1, static_cast<char>(key.ch)));
        };
        label.on_click = logger("L click");
        label.on_double_click = logger("L dbl");
        label.on_right_click = logger("L right");
        box.on_change = logger("T change");
        box.on_leave = logger("T leave");
        h.kit.show(form);
        h.kit.present();
    }
    void mouse(MouseAction action, int col, int row, MouseButton button, int at_ms) {
        h.kit.dispatch({MouseEvent{action, col, row, false, button}, Millis(at_ms)});
    }
    std::string focused() const { return form.focused() ? form.focused()->name() : "-"; }

    KitHarness h;
    Form& form;
    CommandButton& plain;
    CommandButton& stepping;
    Label& label;
    TextBox& box;
    std::vector<std::string> log;
};

TEST_F(RightButtonTest, PressAndReleaseOfTheRightButtonOnTheSameControlIsARightClick) {
    constexpr auto P = MouseAction::Press;
    constexpr auto R = MouseAction::Release;
    constexpr auto L = MouseButton::Left;
    constexpr auto Rt = MouseButton::Right;
    struct Mouse {
        MouseAction action;
        int col;
        MouseButton button;
        int at_ms;
    };
    const struct {
        const char* what;
        std::vector<Mouse> events;
        std::vector<std::string> log;
        std::string focus;
    } cases[] = {
        {"on a button", {{P, 12, Rt, 0}, {R, 12, Rt, 50}}, {"S right"}, "S"},
        // X10 releases name no button: the release of the button pressed.
        {"released without a button", {{P, 12, Rt, 0}, {R, 12, L, 50}}, {"S right"}, "S"},
        {"on a label, which keeps the focus where it was",
         {{P, 21, Rt, 0}, {R, 21, Rt, 50}},
         {"L right"},
         "P"},
        {"released elsewhere", {{P, 12, Rt, 0}, {R, 2, Rt, 50}}, {}, "S"},
        {"pressed elsewhere, released on it", {{P, 2, Rt, 0}, {R, 12, Rt, 50}}, {}, "P"},
        {"quick right clicks on a label each count, never a double click",
         {{P, 21, Rt, 0}, {R, 21, Rt, 20}, {P, 21, Rt, 40}, {R, 21, Rt, 60}},
         {"L right", "L right"},
         "P"},
        {"a right press between two left clicks breaks their double click",
         {{P, 21, L, 0},
          {R, 21, L, 20},
          {P, 21, Rt, 40},
          {R, 21, Rt, 60},
          {P, 21, L, 80},
          {R, 21, L, 100}},
         {"L click", "L right", "L click"},
         "P"},
        // Controls without a right click: no click, no focus, nothing.
        {"on a plain button", {{P, 2, Rt, 0}, {R, 2, Rt, 50}}, {}, "P"},
        {"on a text box", {{P, 32, Rt, 0}, {R, 32, Rt, 50}}, {}, "P"},
        {"on the form", {{P, 50, Rt, 0}, {R, 50, Rt, 50}}, {}, "P"},
    };
    for (const auto& c : cases) {
        log.clear();
        h.kit.set_focus(plain);
        for (const Mouse& m : c.events) mouse(m.action, m.col, 0, m.button, 10000 + m.at_ms);
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(focused(), c.focus) << c.what;
    }
}

TEST_F(RightButtonTest, MinusRightClicksAControlThatHasOneAndIsAKeyElsewhere) {
    h.kit.set_focus(stepping);
    h.type(U"-5");
    h.kit.set_focus(plain);
    h.type(U"-");
    h.kit.set_focus(label);
    ASSERT_EQ(focused(), "L");
    h.type(U"-+");
    EXPECT_EQ(log, (std::vector<std::string>{"S right", "S key 5", "P key -", "L right", "L dbl"}));
}

TEST_F(RightButtonTest, ATextBoxTellsWhenTheUserTurnsAwayFromIt) {
    h.click(31, 0);
    h.type(U"ab");
    EXPECT_EQ(log, (std::vector<std::string>{"T change", "T change"}));
    h.key(Key::Tab);
    EXPECT_EQ(log.back(), "T leave");
    log.clear();
    h.click(31, 0);
    h.click(21, 0);  // a label: the focus stays, but the user turned to something else
    EXPECT_EQ(log, (std::vector<std::string>{"T leave", "L click"}));
}

}  // namespace
}  // namespace ironmarch::forms
