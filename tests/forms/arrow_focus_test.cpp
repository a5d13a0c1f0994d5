// The arrow keys' geometry in the kit alone: Up and Down prefer a control in the same
// columns, however far, over a nearer one beside them; Left and Right stay in the row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/label.h"
#include "support/kit_harness.h"

namespace ironmarch::forms {
namespace {

using testing::KitHarness;

// Rects read as column, row, width, height, so {10, 0, 6, 1} covers columns 10 to 15 of row 0.
struct Place {
    std::string name;
    Rect rect;
};

// The first place must be named "from", because the test checks the starting focus by that name
// before it presses the arrow.
struct ArrowCase {
    std::string what;
    std::vector<Place> controls;  // the first holds the focus
    Key arrow;
    std::string expected;  // "-": the focus stays where it is
};

// Sharing columns is a matter of overlap, not of equal edges. In the second case "from" covers
// columns 10 to 15 and "above" 12 to 13, so it wins from 28 rows away, while "beside" is 2 rows
// away but ends at column 5. In the third, "edge" shares column 15 alone and "beside" starts at
// 17. Centring only breaks a tie between rows: "centred" spans 11 to 14, with the same middle as
// "from", and beats "offset", which spans 5 to 10.
const ArrowCase kCases[] = {
    {"Down: the same columns far below win over a nearer row beside them",
     {{"from", {10, 0, 6, 1}}, {"below", {10, 20, 6, 1}}, {"beside", {30, 2, 6, 1}}},
     Key::Down,
     "below"},
    {"Up: the same columns far above win over a nearer row beside them",
     {{"from", {10, 30, 6, 1}}, {"above", {12, 2, 2, 1}}, {"beside", {0, 28, 6, 1}}},
     Key::Up,
     "above"},
    {"Down: one shared column is enough to count as the same columns",
     {{"from", {10, 0, 6, 1}}, {"edge", {15, 9, 20, 1}}, {"beside", {17, 1, 6, 1}}},
     Key::Down,
     "edge"},
    {"Down: within the same columns the nearest row wins, not the best-centred",
     {{"from", {10, 0, 6, 1}}, {"far centred", {10, 8, 6, 1}}, {"near offset", {5, 4, 6, 1}}},
     Key::Down,
     "near offset"},
    {"Down: of two in the same columns and row, the better-centred wins",
     {{"from", {10, 0, 6, 1}}, {"offset", {5, 4, 6, 1}}, {"centred", {11, 4, 4, 1}}},
     Key::Down,
     "centred"},
    {"Down: with nothing in the same columns, the nearest row at all",
     {{"from", {10, 0, 6, 1}}, {"far", {20, 9, 6, 1}}, {"near", {40, 3, 6, 1}}},
     Key::Down,
     "near"},
    {"Down: nothing below leaves the focus where it is",
     {{"from", {10, 10, 6, 1}}, {"above", {10, 0, 6, 1}}, {"level", {30, 10, 6, 1}}},
     Key::Down,
     "-"},
    {"Right: a control beside in the row, not a nearer one below it",
     {{"from", {0, 5, 6, 1}}, {"row", {40, 5, 6, 1}}, {"below", {8, 6, 6, 1}}},
     Key::Right,
     "row"},
    {"Left: nothing in the row leaves the focus where it is",
     {{"from", {40, 5, 6, 1}}, {"above", {0, 4, 6, 1}}, {"below", {0, 6, 6, 1}}},
     Key::Left,
     "-"},
};

TEST(ArrowFocusTest, TheArrowsGoToTheNearestControlByTheSameColumnsRule) {
    // A new harness for each case keeps the controls and the focus of one from reaching the next.
    for (const ArrowCase& c : kCases) {
        KitHarness h;
        Form& form = h.kit.create_form("F", 1, 7);
        for (const Place& p : c.controls)
            form.add<CommandButton>(nullptr, p.name, 0, p.rect).set_caption(U"x");
        h.kit.show(form);
        h.kit.present();
        // The arrow's result means something only from a known start. A failure here leaves the
        // whole test, so the later cases don't run either.
        ASSERT_EQ(form.focused()->name(), "from") << c.what;
        h.key(c.arrow);
        EXPECT_EQ(form.focused()->name(), c.expected == "-" ? "from" : c.expected) << c.what;
    }
}

// Down has to pass the still label on row 2, and Up has to pass it again on the way back.
TEST(ArrowFocusTest, ALabelThatActsCountsAndOneThatDoesNotIsPassedOver) {
    KitHarness h;
    Form& form = h.kit.create_form("F", 1, 7);
    auto& from = form.add<CommandButton>(nullptr, "from", 0, Rect{10, 0, 6, 1});
    // Right below in the same columns, but a label without a click handler takes no focus.
    form.add<Label>(nullptr, "still", 0, Rect{10, 2, 6, 1}).set_caption(U"still");
    auto& acting = form.add<Label>(nullptr, "acting", 0, Rect{12, 5, 2, 1});
    // The handler alone makes this label a target; otherwise it is built like the still one.
    acting.on_click = [] {};
    form.add<CommandButton>(nullptr, "beside", 0, Rect{30, 1, 6, 1});
    h.kit.show(form);
    h.kit.present();
    h.key(Key::Down);
    EXPECT_EQ(form.focused(), &acting);
    h.key(Key::Up);
    EXPECT_EQ(form.focused(), &from);
}

// If the disabled button ended the search in its columns, the focus would go to "beside" on row 3.
// It has to go on to "next" on row 9 instead.
TEST(ArrowFocusTest, ADisabledControlInTheSameColumnsIsPassedOverForTheNextThere) {
    KitHarness h;
    Form& form = h.kit.create_form("F", 1, 7);
    form.add<CommandButton>(nullptr, "from", 0, Rect{10, 0, 6, 1});
    auto& off = form.add<CommandButton>(nullptr, "off", 0, Rect{10, 2, 6, 1});
    auto& next = form.add<CommandButton>(nullptr, "next", 0, Rect{10, 9, 6, 1});
    form.add<CommandButton>(nullptr, "beside", 0, Rect{30, 3, 6, 1});
    off.set_enabled(false);
    h.kit.show(form);
    h.kit.present();
    h.key(Key::Down);
    EXPECT_EQ(form.focused(), &next);
}

}  // namespace
}  // namespace ironmarch::forms
