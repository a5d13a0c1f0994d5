/*
 * Drives WebBackend through a fake page that hands out queued inputs and records what it is told.
 * Inputs go into page.inputs, next_event turns them into the kit's events, and present goes the
 * other way, from cells to pixels shown on the page. Most tests start from Opened, whose default
 * area gives 80 x 50 cells at scale 2. The last one puts a real kit on top and clicks a button
 * through the whole path.
 */
#include "web/web_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_page.h"
#include "forms/command_button.h"
#include "forms/kit.h"
#include "web/key_map.h"

namespace ironmarch::web {
namespace {

using forms::MouseAction;
using forms::MouseButton;
using forms::MouseEvent;
using testing::FakePage;
using Kind = PageInput::Kind;

// For Kind::Resize, x and y carry the page's new width and height instead of a position.
PageInput pointer(Kind kind, double x, double y, bool right = false, double time = 0) {
    PageInput input;
    input.kind = kind;
    input.x = x;
    input.y = y;
    input.right = right;
    input.time_ms = time;
    return input;
}

PageInput key(std::string value, unsigned modifiers = 0) {
    PageInput input;
    input.kind = Kind::Key;
    input.text = std::move(value);
    input.modifiers = modifiers;
    return input;
}

// The area is set before open, because open chooses the scale and cells from it.
struct Opened {
    explicit Opened(double width = 1300, double height = 1600) {
        page.width = width;
        page.height = height;
        backend.open(80, 50);
    }
    // Declared before backend, since members are built in this order and backend is built from
    // page. It also outlives backend when both are destroyed.
    FakePage page;
    WebBackend backend{page};
};

TEST(WebBackend, OpensOnTheLayoutOfThePagesArea) {
    Opened two;  // 1300 x 1600: scale 2
    EXPECT_EQ(two.backend.cols(), 80);
    EXPECT_EQ(two.backend.rows(), 50);
    ASSERT_EQ(two.page.canvases.size(), 1u);
    EXPECT_EQ(two.page.canvases[0].scale, 2);
    // The raster keeps 8 pixels a column, 80 * 8, whatever the scale; the canvas does the
    // enlarging.
    EXPECT_EQ(two.backend.raster().width(), 640);
    // At scale 0.75 a cell is 6 x 12 CSS pixels: 360 / 6 gives 60 columns, and 640 / 12 gives 53
    // rows, held to 50.
    Opened small(360, 640);  // the view of 60 x 50 cells
    EXPECT_EQ(small.backend.cols(), 60);
    EXPECT_EQ(small.backend.raster().width(), 480);
}

TEST(WebBackend, PointerPixelsBecomeCellsAtTheScale) {
    Opened opened;  // 16 x 32 CSS pixels a cell
    struct Case {
        PageInput input;
        MouseEvent expected;
    };
    // Positions round down: 15.9 / 16 is column 0 and 16 / 16 is column 1. Outside the screen they
    // are held to the edge: 2000 / 16 would be column 125 and becomes 79, and -5 becomes row 0.
    const std::vector<Case> cases = {
        {pointer(Kind::Press, 0, 0), {MouseAction::Press, 0, 0}},
        {pointer(Kind::Release, 15.9, 31.9), {MouseAction::Release, 0, 0}},
        {pointer(Kind::Press, 16, 32), {MouseAction::Press, 1, 1}},
        {pointer(Kind::Press, 1279, 1599, true),
         {MouseAction::Press, 79, 49, false, MouseButton::Right}},
        {pointer(Kind::Release, 2000, -5), {MouseAction::Release, 79, 0}},  // captured outside
        {pointer(Kind::WheelUp, 100, 100), {MouseAction::WheelUp, 6, 3}},
        {pointer(Kind::WheelDown, 100, 100), {MouseAction::WheelDown, 6, 3}},
    };
    for (const auto& c : cases) {
        opened.page.inputs.push_back(c.input);
        const auto event = opened.backend.next_event(0);
        ASSERT_TRUE(event);
        EXPECT_EQ(std::get<MouseEvent>(event->event), c.expected) << c.input.x << "," << c.input.y;
    }
}

TEST(WebBackend, EventsKeepThePagesTimes) {
    Opened opened;
    opened.page.inputs.push_back(pointer(Kind::Press, 5, 5, false, 1234.4));
    // The page's fractional milliseconds become whole ones, 1234.4 to 1234.
    EXPECT_EQ(opened.backend.next_event(0)->time, forms::Millis(1234));
}

TEST(WebBackend, KeysTheEditorHasNoUseForAreSkipped) {
    Opened opened;
    // A single next_event call must read past the first two keys to reach Ctrl+Z, rather than
    // return empty while input is still queued.
    opened.page.inputs = {key("Shift", kShift), key("c", kCtrl), key("z", kCtrl)};
    const auto event = opened.backend.next_event(0);
    ASSERT_TRUE(event);
    EXPECT_EQ(std::get<forms::KeyEvent>(event->event), forms::KeyEvent{forms::Key::CtrlU});
    EXPECT_FALSE(opened.backend.next_event(0));
}

TEST(WebBackend, WaitsOnlyAsLongAsAsked) {
    Opened opened;
    EXPECT_FALSE(opened.backend.next_event(25));
    ASSERT_FALSE(opened.page.waits.empty());
    // The first wait passed to the page is the caller's timeout, unchanged.
    EXPECT_EQ(opened.page.waits.front(), 25);
    EXPECT_FALSE(opened.backend.next_event(0));
}

TEST(WebBackend, AResizeToOtherCellsTellsTheKitAScaleAloneDoesNot) {
    Opened opened;
    PageInput larger = pointer(Kind::Resize, 1920, 2500);  // scale 3, the same cells
    PageInput small = pointer(Kind::Resize, 360, 640);     // 60 x 50 cells
    // The first resize yields no event, so the same next_event call goes on to the second, and
    // that one is returned.
    opened.page.inputs = {larger, small};
    const auto event = opened.backend.next_event(0);
    ASSERT_TRUE(event);
    EXPECT_EQ(std::get<forms::ResizeEvent>(event->event), (forms::ResizeEvent{60, 50}));
    // One canvas from open and one from each resize.
    ASSERT_EQ(opened.page.canvases.size(), 3u);
    EXPECT_EQ(opened.page.canvases[1].scale, 3);
    // The same pixels shown again at the new scale.
    ASSERT_EQ(opened.page.shown.size(), 1u);
    // The rectangle is in raster pixels, so scale 3 leaves it at 640 x 800. The change to 60
    // columns shows nothing by itself.
    EXPECT_EQ(opened.page.shown[0], (PixelRect{0, 0, 640, 800}));
    EXPECT_EQ(opened.backend.cols(), 60);
    EXPECT_EQ(opened.backend.raster().width(), 480);
}

TEST(WebBackend, ShowingADirectoryRedrawsTheLists) {
    Opened opened;
    std::vector<std::string> shown;
    // Called from within next_event, so the path has arrived by the time the event is returned.
    opened.backend.show_directory = [&](const std::string& path) { shown.push_back(path); };
    PageInput show;
    show.kind = Kind::Show;
    show.text = "/files";
    opened.page.inputs.push_back(show);
    const auto event = opened.backend.next_event(0);
    ASSERT_TRUE(event);
    // The size is unchanged; the event serves to make the kit redraw.
    EXPECT_EQ(std::get<forms::ResizeEvent>(event->event), (forms::ResizeEvent{80, 50}));
    EXPECT_EQ(shown, std::vector<std::string>{"/files"});
}

TEST(WebBackend, PastedTextComesAsAPaste) {
    Opened opened;
    PageInput paste;
    paste.kind = Kind::Paste;
    paste.text = "Ren\xc3\xa9";
    opened.page.inputs.push_back(paste);
    const auto event = opened.backend.next_event(0);
    ASSERT_TRUE(event);
    // The page's UTF-8 is decoded: five bytes become four characters.
    EXPECT_EQ(std::get<forms::PasteEvent>(event->event).text, U"René");
}

TEST(WebBackend, ThePageHearsOfUnsavedEditsWhenTheyChange) {
    Opened opened;
    bool unsaved = false;
    // next_event asks this on each call. The first answer is told to the page even when false, and
    // later ones only when they differ, so five calls give three reports.
    opened.backend.unsaved = [&] { return unsaved; };
    opened.backend.next_event(0);
    opened.backend.next_event(0);
    unsaved = true;
    opened.backend.next_event(0);
    opened.backend.next_event(0);
    unsaved = false;
    opened.backend.next_event(0);
    EXPECT_EQ(opened.page.unsaved_told, (std::vector<bool>{false, true, false}));
}

TEST(WebBackend, PresentShowsOnlyWhatChanged) {
    Opened opened;
    forms::CellBuffer screen;
    opened.backend.present(screen, std::nullopt);
    screen.put(3, 2, U'X', 0x1E);
    opened.backend.present(screen, std::nullopt);
    // Nothing changed since the call before, so the page must not be shown anything: two entries
    // for three calls.
    opened.backend.present(screen, std::nullopt);
    ASSERT_EQ(opened.page.shown.size(), 2u);
    EXPECT_EQ(opened.page.shown[0], (PixelRect{0, 0, 640, 800}));
    // Cell 3, 2 starts at 3 * 8, 2 * 16, in raster pixels without the scale.
    EXPECT_EQ(opened.page.shown[1], (PixelRect{24, 32, 8, 16}));
    // In attribute 0x1E the high digit 1 is the background and the low digit E the foreground. The
    // cell's top left pixel is outside the X.
    EXPECT_EQ(opened.backend.raster().rgb_at(24, 32), 0x0000AA);  // blue behind the X
    opened.backend.beep();
    EXPECT_EQ(opened.page.beeps, 1);
}

TEST(WebBackend, TheKitOnThePageTakesClicksAtTheirCells) {
    Opened opened;  // scale 2
    forms::Kit kit(opened.backend);
    kit.switch_to_80x50();
    forms::Form& form = kit.create_form("Form1", 1, 15);
    auto& first = form.add<forms::CommandButton>(nullptr, "first", 0, forms::Rect{2, 2, 8, 1});
    auto& second = form.add<forms::CommandButton>(nullptr, "second", 0, forms::Rect{20, 10, 8, 1});
    first.set_caption(U"FIRST");
    second.set_caption(U"SECOND");
    kit.show(form);
    kit.present();
    EXPECT_EQ(kit.screen().row_text(10).substr(20, 8).find(U"SECOND") != std::u32string::npos,
              true);
    // Cell 21, 10 is at 336 to 352 across, 320 to 352 down.
    opened.page.inputs = {pointer(Kind::Press, 340, 330, false, 10),
                          pointer(Kind::Release, 340, 330, false, 20)};
    while (auto event = opened.backend.next_event(0)) kit.dispatch(*event);
    // 340 / 16 is column 21 and 330 / 32 is row 10, inside the second button's columns 20 to 27.
    EXPECT_EQ(form.focused(), &second);
}

}  // namespace
}  // namespace ironmarch::web
