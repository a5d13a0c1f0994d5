// The kit on a display smaller than the screen: the view that follows the focus, the clicks
// mapped through it, the wheel, the marks at its edges, and the view across resizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/drive_list_box.h"
#include "forms/file_list_box.h"
#include "forms/kit.h"
#include "forms/text_box.h"
#include "forms/viewport.h"
#include "support/event_driver.h"
#include "support/fake_backend.h"

namespace ironmarch::forms {
namespace {

using testing::EventDriver;
using testing::FakeBackend;

// Where the view's top left lies on the screen.
struct Offset {
    int col;
    int row;
    bool operator==(const Offset&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Offset& o) {
    return out << "(" << o.col << ", " << o.row << ")";
}

// A form taller and wider than the display: buttons at the top, in the middle, at the bottom
// and at the right edge, a name box, a list 30 rows tall and a drive list.
struct ViewTest : ::testing::Test {
    explicit ViewTest(int cols = 80, int rows = 24)
        : backend(cols, rows),
          form(kit.create_form("F", 1, 7)),
          top(button("Top", {0, 0, 8, 3})),
          middle(button("Middle", {0, 30, 8, 3})),
          bottom(button("Bottom", {0, 46, 8, 3})),
          right(button("Right", {70, 30, 10, 3})),
          name(form.add<TextBox>(nullptr, "Name", 0, Rect{20, 40, 6, 1})),
          files(form.add<FileListBox>(nullptr, "Files", 0, Rect{40, 5, 18, 30})),
          drive(form.add<DriveListBox>(nullptr, "Drive", 0, Rect{20, 20, 18, 1})) {
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i) names.push_back("FILE" + std::to_string(i) + ".SAV");
        files.show("/", names);
        drive.drives = [] {
            std::vector<std::string> d;
            for (int i = 0; i < 10; ++i) d.push_back("/mnt/d" + std::to_string(i));
            return d;
        };
        drive.follow("/mnt/d0");
        kit.switch_to_80x50();
        kit.show(form);
        kit.present();
    }

    CommandButton& button(const std::string& caption, Rect r) {
        auto& b = form.add<CommandButton>(nullptr, caption, 0, r);
        b.set_caption(std::u32string(caption.begin(), caption.end()));
        b.on_click = [this, caption] { log.push_back(caption); };
        return b;
    }
    // Where a mark stands on a row, or in a column, of the display; -1 where it does not.
    int mark_col(int row, char32_t mark) const {
        const auto at = backend.last.row_text(row).find(mark);
        return at == std::u32string::npos ? -1 : static_cast<int>(at);
    }
    int mark_row(int col, char32_t mark) const {
        for (int row = 0; row < backend.last.rows(); ++row)
            if (backend.last.at(col, row).ch == mark) return row;
        return -1;
    }
    Offset offset() const { return {kit.view().area().col, kit.view().area().row}; }
    std::string focused() const { return form.focused() ? form.focused()->name() : "-"; }
    // Where the display shows a text, in its own cells; (-1, -1) where it does not.
    Offset shown_at(std::u32string_view text) const {
        for (int row = 0; row < backend.last.rows(); ++row) {
            const auto at = backend.last.row_text(row).find(text);
            if (at != std::u32string::npos) return {static_cast<int>(at), row};
        }
        return {-1, -1};
    }
    void mouse(MouseAction action, int col, int row, bool shift = false) {
        kit.dispatch({MouseEvent{action, col, row, shift}, Millis(clock += 1000)});
    }
    void click(int col, int row) {
        mouse(MouseAction::Press, col, row);
        mouse(MouseAction::Release, col, row);
    }
    void resize(int cols, int rows) {
        kit.dispatch({ResizeEvent{cols, rows}, Millis(clock += 1000)});
    }

    FakeBackend backend;
    Kit kit{backend};
    EventDriver events{kit};
    EventDriver queued{backend.queue};
    Form& form;
    CommandButton& top;
    CommandButton& middle;
    CommandButton& bottom;
    CommandButton& right;
    TextBox& name;
    FileListBox& files;
    DriveListBox& drive;
    std::vector<std::string> log;
    int clock = 100000;
};

TEST_F(ViewTest, AFocusMovedOutOfViewScrollsItJustEnoughClearOfTheMarks) {
    ASSERT_EQ(backend.last.cols(), 80);
    ASSERT_EQ(backend.last.rows(), 24);
    EXPECT_EQ(focused(), "Top");
    EXPECT_EQ(offset(), (Offset{0, 0}));
    // The display shows 24 rows: the bottom edge marks that more lies below, and the view
    // moves so that the focused control lies between the marked edges.
    const struct {
        Key key;
        std::string focus;
        Offset view;
    } steps[] = {
        {Key::Tab, "Middle", {0, 10}},      // rows 30 to 32: up to the row above the mark
        {Key::Tab, "Bottom", {0, 26}},      // rows 46 to 48: the bottom, no mark left
        {Key::BackTab, "Middle", {0, 26}},  // in view already: nothing moves
        {Key::Up, "Top", {0, 0}},           // rows 0 to 2
        {Key::Tab, "Middle", {0, 10}},      // down again
        {Key::Right, "Files", {0, 4}},      // rows 5 to 34 do not fit: its top line
        {Key::Tab, "Drive", {0, 4}},        // row 20, in view
        {Key::BackTab, "Files", {0, 4}},    // its top line still in view
        {Key::BackTab, "Name", {0, 18}},    // row 40
        {Key::BackTab, "Right", {0, 18}},   // rows 30 to 32, in view
    };
    for (const auto& step : steps) {
        events.key(step.key);
        EXPECT_EQ(focused(), step.focus);
        EXPECT_EQ(offset(), step.view) << step.focus;
    }
    // What the display shows is that part of the screen, with the marks on the edges.
    kit.set_focus(top);
    events.key(Key::Tab);
    events.key(Key::Tab);
    ASSERT_EQ(focused(), "Bottom");
    EXPECT_EQ(offset(), (Offset{0, 26}));
    EXPECT_EQ(shown_at(U"Bottom"), (Offset{1, 47 - 26}));
    ASSERT_GE(mark_col(0, U'▲'), 0);
    EXPECT_EQ(backend.last.at(mark_col(0, U'▲'), 0).attr, Viewport::kMarkAttr);
    EXPECT_EQ(mark_col(23, U'▼'), -1);
    EXPECT_EQ(backend.last.at(1, 23), kit.screen().at(1, 49));
}

TEST_F(ViewTest, AListTallerThanTheViewKeepsItsSelectedLineInView) {
    kit.set_focus(files);  // rows 5 to 34, taller than the 22 rows between the marks
    kit.present();
    EXPECT_EQ(offset(), (Offset{0, 0}));  // its top line, where the keys start, shows
    for (int i = 0; i < 18; ++i) events.key(Key::Down);
    // The selection's line is row 5 + 17 = 22, the last one above the marked edge.
    EXPECT_EQ(files.selected(), 17);
    EXPECT_EQ(offset(), (Offset{0, 0}));
    events.key(Key::Down);
    EXPECT_EQ(offset(), (Offset{0, 1}));
    events.key(Key::End);  // the list scrolls itself: its last line shows on row 34
    EXPECT_EQ(offset(), (Offset{0, 12}));
    EXPECT_EQ(shown_at(U"FILE39.SAV"), (Offset{40, 34 - 12}));
}

TEST_F(ViewTest, AClickLandsOnTheControlDrawnUnderThePointer) {
    events.key(Key::Tab);
    events.key(Key::Tab);
    ASSERT_EQ(offset(), (Offset{0, 26}));
    // The display's row 21 shows the screen's row 47: Bottom.
    click(3, 21);
    EXPECT_EQ(log, std::vector<std::string>{"Bottom"});
    // The wheel over anything but a list moves the view three rows; the same cell of the
    // display now shows the screen's row 44, where nothing is, and Middle is on row 8.
    mouse(MouseAction::WheelUp, 30, 10);
    EXPECT_EQ(offset(), (Offset{0, 23}));
    click(3, 21);
    click(3, 31 - 23);
    EXPECT_EQ(log, (std::vector<std::string>{"Bottom", "Middle"}));
    EXPECT_EQ(shown_at(U"Middle"), (Offset{1, 31 - 23}));
    // Over the list the wheel scrolls the list, and the view stays.
    mouse(MouseAction::WheelDown, 45, 5);
    EXPECT_EQ(files.top_index(), 3);
    EXPECT_EQ(offset(), (Offset{0, 23}));
    // A press gives the focus without moving the view, so that its release, and a second
    // press of a double click, land where the first did.
    mouse(MouseAction::WheelDown, 30, 10);
    ASSERT_EQ(offset(), (Offset{0, 26}));
    mouse(MouseAction::Press, 45, 0);  // the list's screen row 26 at the view's top edge
    EXPECT_EQ(focused(), "Files");
    mouse(MouseAction::Release, 45, 0);
    EXPECT_EQ(offset(), (Offset{0, 26}));
    EXPECT_EQ(files.selected(), 3 + 26 - 5);
}

TEST_F(ViewTest, TheWheelLooksAwayFromTheFocusAndTheNextKeyBringsItBack) {
    kit.set_focus(name);  // row 40
    kit.present();
    ASSERT_EQ(offset(), (Offset{0, 18}));
    ASSERT_TRUE(backend.cursor);
    EXPECT_EQ(backend.cursor->row, 40 - 18);
    EXPECT_EQ(backend.cursor->col, 20);
    for (int i = 0; i < 4; ++i) mouse(MouseAction::WheelUp, 30, 10);
    EXPECT_EQ(offset(), (Offset{0, 6}));
    EXPECT_EQ(focused(), "Name");  // the wheel moves the view, never the focus
    EXPECT_FALSE(backend.cursor);  // the cursor is not drawn where the view does not show
    // So do Shift and the arrow keys, for the keyboard.
    events.key(Key::Up, 0, true);
    EXPECT_EQ(offset(), (Offset{0, 3}));
    EXPECT_EQ(focused(), "Name");
    // Any other key goes to the focus, which comes back into view.
    events.type(U"x");
    EXPECT_EQ(name.text(), U"x");
    EXPECT_EQ(offset(), (Offset{0, 18}));
    ASSERT_TRUE(backend.cursor);
    EXPECT_EQ(backend.cursor->row, 40 - 18);
}

struct NarrowViewTest : ViewTest {
    NarrowViewTest() : ViewTest(60, 24) {}
};

TEST_F(NarrowViewTest, ShiftWithTheWheelOrTheArrowsMovesTheViewSideways) {
    EXPECT_EQ(backend.last.cols(), 60);
    EXPECT_GE(mark_row(59, U'▶'), 0);
    EXPECT_EQ(mark_row(0, U'◀'), -1);
    // Over empty cells (a wheel over the list would scroll the list).
    mouse(MouseAction::WheelDown, 5, 3, true);
    EXPECT_EQ(offset(), (Offset{6, 0}));
    EXPECT_GE(mark_row(0, U'◀'), 0);
    events.key(Key::Right, 0, true);
    events.key(Key::Right, 0, true);
    events.key(Key::Right, 0, true);
    EXPECT_EQ(offset(), (Offset{20, 0}));  // as far as the screen goes
    EXPECT_EQ(mark_row(59, U'▶'), -1);
    mouse(MouseAction::WheelUp, 5, 3, true);
    EXPECT_EQ(offset(), (Offset{14, 0}));
    // A focus at the right edge comes wholly into view, and one at the left edge too.
    kit.set_focus(right);  // columns 70 to 79, rows 30 to 32
    kit.present();
    EXPECT_EQ(offset(), (Offset{20, 10}));
    EXPECT_EQ(shown_at(U"Right"), (Offset{72 - 20, 31 - 10}));
    kit.set_focus(middle);  // columns 0 to 7
    kit.present();
    EXPECT_EQ(offset(), (Offset{0, 10}));
}

TEST_F(ViewTest, TheViewSurvivesResizesBothWays) {
    events.key(Key::Tab);
    events.key(Key::Tab);
    kit.set_focus(name);  // row 40: in view already
    events.type(U"ab");
    ASSERT_EQ(offset(), (Offset{0, 26}));
    // Larger than the screen: the whole screen, without marks, as on a display that fits.
    resize(100, 60);
    EXPECT_EQ(offset(), (Offset{0, 0}));
    EXPECT_EQ(backend.last, kit.screen());
    // Smaller again, in both directions: the focus is brought into view, nothing else changes.
    resize(50, 14);
    EXPECT_EQ(backend.last.cols(), 50);
    EXPECT_EQ(backend.last.rows(), 14);
    EXPECT_EQ(offset(), (Offset{0, 28}));
    EXPECT_EQ(focused(), "Name");
    EXPECT_EQ(name.text(), U"ab");
    EXPECT_EQ(backend.last.at(20, 40 - 28).ch, U'a');
    events.type(U"c");
    EXPECT_EQ(name.text(), U"abc");
    // Down to a single cell and back: the view is never empty and comes back the same.
    resize(0, 0);
    EXPECT_EQ(backend.last.cols(), 1);
    resize(80, 50);
    EXPECT_EQ(backend.last, kit.screen());
    events.key(Key::Tab);
    EXPECT_EQ(focused(), "Files");
}

TEST_F(ViewTest, AMessageBoxOpensInViewAndStaysThereAcrossAResize) {
    events.key(Key::Tab);
    events.key(Key::Tab);
    ASSERT_EQ(offset(), (Offset{0, 26}));
    bottom.on_click = [this] { kit.message_box(U"Can't Save datas!"); };
    std::vector<Offset> seen;
    backend.on_wait = [&] {
        seen.push_back(shown_at(U"Can't Save datas!"));
        const Offset ok = shown_at(U"OK");
        // The whole box: its double border above the text and below the button.
        EXPECT_EQ(backend.last.at(ok.col - 10, ok.row + 2).ch, U'╚');
        EXPECT_EQ(backend.last.at(seen.back().col - 3, seen.back().row - 2).ch, U'╔');
        if (seen.size() == 1) backend.resize(40, 12);
        if (seen.size() == 2) queued.key(Key::Enter);
    };
    events.key(Key::Enter);
    ASSERT_EQ(seen.size(), 2u);
    // Centred in the 80 x 24 view below its top mark (screen rows 27 to 49, the box on rows 35
    // to 41, its text on 37); then in the 40 x 12 one, which shows rows 38 to 49 for Bottom and
    // has a mark on its right edge: the box in columns 8 to 30 and rows 41 to 47.
    EXPECT_EQ(seen[0], (Offset{31, 37 - 26}));
    EXPECT_EQ(seen[1], (Offset{11, 43 - 38}));
    EXPECT_FALSE(kit.message_box_up());
}

TEST_F(ViewTest, TheDriveListOpensInViewAboveItsBoxWhereBelowHasNoRoom) {
    kit.set_focus(drive);  // row 20 of a view showing rows 0 to 22 clear of the mark
    events.key(Key::Enter);
    ASSERT_TRUE(drive.is_open());
    const auto list = drive.overlay();
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (Rect{20, 10, 18, 10}));  // all ten drives, above the box
    EXPECT_EQ(shown_at(U"/mnt/d9"), (Offset{20, 19}));
    // On a display of 40 x 12 the list has the room the view leaves, scrolling with the keys.
    resize(40, 12);
    const auto small = drive.overlay();
    ASSERT_TRUE(small);
    const Rect clear = kit.visible_area();
    EXPECT_EQ(small->intersect(clear), *small);
    EXPECT_LT(small->height, 10);
    for (int i = 0; i < 9; ++i) events.key(Key::Down);
    const Offset last = shown_at(U"/mnt/d9");
    EXPECT_GE(last.row, 0);
    events.key(Key::Enter);
    EXPECT_EQ(drive.drive(), "/mnt/d9");
}

TEST(FullViewTest, ADisplayOfTheScreensSizeKeepsTheKeysAndTheWheelAsTheyWere) {
    FakeBackend backend(80, 50);
    Kit kit(backend);
    kit.switch_to_80x50();
    Form& form = kit.create_form("F", 1, 7);
    auto& a = form.add<CommandButton>(nullptr, "A", 0, Rect{0, 0, 8, 3});
    auto& b = form.add<CommandButton>(nullptr, "B", 0, Rect{0, 40, 8, 3});
    kit.show(form);
    kit.present();
    EXPECT_FALSE(kit.view().scrolls());
    EXPECT_EQ(form.focused(), &a);
    kit.dispatch({KeyEvent{Key::Down, 0, true}, Millis(0)});  // Shift-Down: the focus moves
    EXPECT_EQ(form.focused(), &b);
    kit.dispatch({MouseEvent{MouseAction::WheelDown, 3, 3}, Millis(1000)});
    EXPECT_EQ(kit.view().area(), (Rect{0, 0, 80, 50}));
    EXPECT_EQ(backend.last, kit.screen());
}

TEST(ViewportTest, MarksStandOnTheEdgesBeyondWhichMoreLies) {
    Viewport view;
    view.resize(60, 20);
    const struct {
        int cols, rows;  // scrolled by
        std::u32string marks;
        Rect clear;
    } cases[] = {
        {0, 0, U"▼▶", {0, 0, 59, 19}},
        {5, 5, U"▲▼◀▶", {6, 6, 58, 18}},
        {100, 100, U"▲◀", {21, 31, 59, 19}},
    };
    for (const auto& c : cases) {
        view.scroll_by(-100, -100);
        view.scroll_by(c.cols, c.rows);
        std::u32string marks;
        for (const auto& mark : view.marks()) marks += mark.ch;
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(view.clear_area(), c.clear);
    }
    // Where the view shows the whole screen nothing scrolls, and nothing is marked.
    view.resize(200, 60);
    EXPECT_FALSE(view.scrolls());
    EXPECT_TRUE(view.marks().empty());
    EXPECT_FALSE(view.scroll_by(3, 3));
    EXPECT_EQ(view.clear_area(), (Rect{0, 0, 80, 50}));
}

TEST(ViewportTest, MarksKeepOffLettersOnBlanksOrFramesNearTheMiddle) {
    Viewport view;
    view.resize(60, 20);
    view.scroll_by(5, 5);  // a mark on every edge
    const auto placed = [&](const CellBuffer& screen) {
        std::vector<std::pair<int, int>> at;
        for (const auto& mark : view.marks_on(screen)) at.emplace_back(mark.col, mark.row);
        return at;
    };
    CellBuffer screen;
    // Blanks everywhere: the middle of each edge, as before.
    EXPECT_EQ(placed(screen),
              (std::vector<std::pair<int, int>>{{30, 0}, {30, 19}, {0, 10}, {59, 10}}));
    // Letters over the middles (in screen cells: the view starts at 5, 5): the nearest cell
    // in a gap, free on both sides, a free cell being a blank or a line of a frame.
    screen.text(5 + 27, 5, U"Day: 12", make_attr(4, 14));   // view columns 27 to 33
    screen.text(5 + 29, 5 + 19, U"abc─", make_attr(4, 0));  // 29 to 31 letters, 32 a line
    for (int row = 5 + 8; row <= 5 + 12; ++row) screen.put(5, row, U'x', 0x07);
    screen.put(5, 5 + 13, U'│', 0x07);
    for (int row = 5; row < 5 + 20; ++row) screen.put(5 + 59, row, U'y', 0x07);  // no room
    EXPECT_EQ(placed(screen),
              (std::vector<std::pair<int, int>>{{25, 0}, {27, 19}, {0, 6}, {59, 10}}));
    // A mark shown before stays on its cell while that is free, and moves when it is not.
    const std::vector<Viewport::Mark> before = {{20, 0, U'▲'}, {27, 19, U'▼'}};
    const auto kept = view.marks_on(screen, before);
    EXPECT_EQ(kept[0].col, 20);
    EXPECT_EQ(kept[1].col, 27);
    screen.put(5 + 20, 5, U'z', 0x07);
    EXPECT_EQ(view.marks_on(screen, before)[0].col, 25);
    for (const auto& [col, row] : placed(screen)) {
        if (col == 59) continue;  // a column of letters only: the middle after all
        const char32_t under = screen.at(5 + col, 5 + row).ch;
        EXPECT_TRUE(under == U' ' || under == U'─' || under == U'│') << col << "," << row;
    }
}

TEST_F(NarrowViewTest, AClickOnAMarkMovesTheViewByItsStepAndClicksNothing) {
    // From the top left: down by three rows, right by six columns, then back.
    const struct {
        char32_t mark;
        bool across;  // the mark lies on the top or bottom row
        int edge;     // that row, or its column
        Offset after;
    } steps[] = {
        {U'▼', true, 23, {0, 3}},
        {U'▶', false, 59, {6, 3}},
        {U'▲', true, 0, {6, 0}},
        {U'◀', false, 0, {0, 0}},
    };
    for (const auto& step : steps) {
        const int at =
            step.across ? mark_col(step.edge, step.mark) : mark_row(step.edge, step.mark);
        ASSERT_GE(at, 0) << static_cast<int>(step.mark);
        const int col = step.across ? at : step.edge;
        const int row = step.across ? step.edge : at;
        click(col, row);
        EXPECT_EQ(offset(), step.after) << static_cast<int>(step.mark);
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewTest, APinnedTopRowStaysTheViewsTopRowAndTakesClicks) {
    form.pins_top_row = true;
    kit.set_focus(bottom);
    kit.present();
    ASSERT_EQ(offset(), (Offset{0, 26}));
    // The display's top row shows the screen's: the top of the button "Top", and the mark.
    EXPECT_EQ(backend.last.at(0, 0), kit.screen().at(0, 0));
    EXPECT_EQ(backend.last.at(7, 0), kit.screen().at(7, 0));
    EXPECT_GE(mark_col(0, U'▲'), 0);
    EXPECT_EQ(backend.last.at(1, 1), kit.screen().at(1, 27));  // the rest as it was
    click(3, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Top"}));
    // Without the pin the same place shows screen row 26.
    form.pins_top_row = false;
    kit.invalidate();
    kit.present();
    EXPECT_EQ(backend.last.at(1, 0), kit.screen().at(1, 26));
}

}  // namespace
}  // namespace ironmarch::forms
