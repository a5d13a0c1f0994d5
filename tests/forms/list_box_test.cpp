/*
 * Drives a file list four rows high with simulated clicks, keys and wheel turns, and checks its
 * callbacks, selection and scroll position. The fixture's handlers append to one log, so a test
 * compares the order of events as well as the entry each one named. Every test fills the list
 * through show first, and those that use keys also give it the focus.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/file_list_box.h"
#include "support/kit_harness.h"

namespace ironmarch::forms {
namespace {

using testing::KitHarness;

struct FileListTest : ::testing::Test {
    FileListTest()
        : form(h.kit.create_form("F", 4, 0)),
          files(form.add<FileListBox>(nullptr, "Datei1", 0, Rect{0, 0, 18, 4})) {
        // The name is read when the handler runs, so a log entry also shows that the selection had
        // already moved by then.
        files.on_click = [this] { log.push_back("click " + files.file_name()); };
        files.on_double_click = [this] { log.push_back("dbl " + files.file_name()); };
        h.kit.show(form);
    }
    // Must stay declared before form and files: members are initialised in declaration order, and
    // both references come from this kit.
    KitHarness h;
    Form& form;
    FileListBox& files;
    std::vector<std::string> log;
};

TEST_F(FileListTest, ClickSelectsAndADoubleClickRaisesClickThenDoubleClick) {
    files.show("/games", {"A.SAV", "B.SAV", "C.SAV"});
    h.click(2, 1, 0);
    h.click(2, 1, 300);  // quick second press: a double click
    h.click(2, 0, 2000);
    h.click(2, 3, 3000);  // below the last entry: nothing
    EXPECT_EQ(log, (std::vector<std::string>{"click B.SAV", "dbl B.SAV", "click A.SAV"}));
    EXPECT_EQ(files.file_name(), "A.SAV");
}

TEST_F(FileListTest, KeysMoveTheSelectionWithClickAndEnterActsAsDoubleClick) {
    files.show("/games", {"A.SAV", "B.SAV", "C.SAV", "D.SAV", "E.SAV", "F.SAV"});
    h.kit.set_focus(files);
    h.key(Key::Down);  // nothing selected yet: the first entry
    h.key(Key::Down);
    h.key(Key::End);
    h.key(Key::End);  // already there: no click
    h.key(Key::Home);
    // A page is one row less than the height: from index 0 to 3, which is D.SAV.
    h.key(Key::PageDown);
    h.key(Key::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"click A.SAV", "click B.SAV", "click F.SAV",
                                             "click A.SAV", "click D.SAV", "dbl D.SAV"}));
    EXPECT_EQ(files.top_index(), 0);
    h.key(Key::End);
    // Six entries in four rows: the last page starts at 6 - 4 = 2.
    EXPECT_EQ(files.top_index(), 2);  // the selection scrolls into view
}

TEST_F(FileListTest, EnterWithoutASelectionTakesTheLitLine) {
    files.show("/games", {});
    h.kit.set_focus(files);
    h.key(Key::Enter);  // an empty list: nothing to take
    EXPECT_TRUE(log.empty());
    files.show("/games", {"A.SAV", "B.SAV", "C.SAV", "D.SAV", "E.SAV", "F.SAV"});
    // One notch scrolls three rows, cut here to the last page at 2; the selection stays empty.
    h.wheel(3, 1, true);  // the lit line is the top one shown
    ASSERT_EQ(files.top_index(), 2);
    h.kit.present();
    EXPECT_EQ(h.cell(0, 0).attr, make_attr(files.back_colour(), 15));  // lit
    h.key(Key::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"click C.SAV", "dbl C.SAV"}));
    EXPECT_EQ(files.selected(), 2);
    EXPECT_EQ(files.top_index(), 2);
}

TEST_F(FileListTest, TheWheelAndTheScrollBarScrollTheView) {
    std::vector<std::string> names;
    for (char i = '0'; i <= '9'; ++i) names.push_back(std::string("F") + i + ".SAV");
    files.show("/games", names);
    h.kit.present();
    EXPECT_EQ(h.cell(17, 0).ch, U'▲');
    EXPECT_EQ(h.cell(17, 3).ch, U'▼');
    h.wheel(3, 1, true);
    EXPECT_EQ(files.top_index(), 3);
    h.wheel(3, 1, true);
    EXPECT_EQ(files.top_index(), 6);  // no further than the last page
    // Column 17 is the last of the 18 and holds the bar; its up arrow scrolls one row, from 6 to
    // 5.
    h.click(17, 0, 0);
    EXPECT_EQ(files.top_index(), 5);
    EXPECT_EQ(files.selected(), -1);  // the bar never selects
    EXPECT_TRUE(log.empty());
    h.kit.present();
    EXPECT_EQ(h.text(0, 0, 6), U"F5.SAV");
}

}  // namespace
}  // namespace ironmarch::forms
