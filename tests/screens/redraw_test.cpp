// The kit draws only what changed: after every event of a long random session on the
// editor screen (and on the file screen's drop-down list), the screen it presents is the
// one a whole redraw gives.
#include <gtest/gtest.h>

#include <random>

#include "screen_harness.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using testing::ScreenHarness;
using testing::TempTree;

struct RedrawTest : ::testing::Test {
    RedrawTest() { s.double_click_file("TEAM.SAV"); }
    // Empty when the presented screen is what drawing everything gives.
    std::string mismatch() const {
        if (s.kit.message_box_up() || !s.kit.top()) return "";
        forms::CellBuffer whole;
        s.kit.top()->draw(whole);
        for (int row = 0; row < whole.rows(); ++row)
            for (int col = 0; col < whole.cols(); ++col)
                if (!(whole.at(col, row) == s.backend.last.at(col, row)))
                    return "cell " + std::to_string(col) + "," + std::to_string(row) + " of " +
                           s.kit.top()->name();
        return "";
    }

    TempTree tree;
    bool written = [this] {
        tree.dir("start");
        testing::write_bytes(tree.path("start/TEAM.SAV"), testing::team_file());
        return true;
    }();
    ScreenHarness s{tree};
};

TEST_F(RedrawTest, EveryEventOnTheEditorScreenPresentsWhatAWholeRedrawShows) {
    std::mt19937 rng(9);
    ASSERT_EQ(s.kit.top(), &s.program.editor.form);
    for (int step = 0; step < 600 && !s.kit.ended(); ++step) {
        const int what = static_cast<int>(rng() % 14);
        const int col = static_cast<int>(rng() % 80);
        const int row = static_cast<int>(rng() % 49);  // MENUE and the row beside it stay
        // The keys that move the focus or act on the focused control (Esc and F1 leave the
        // screen, so they are not among them).
        constexpr forms::Key kMoves[] = {forms::Key::Left, forms::Key::Right, forms::Key::Up,
                                         forms::Key::Down, forms::Key::Enter};
        if (what < 6) {
            s.click(col, row);
        } else if (what < 7) {
            s.double_click(col, row);
        } else if (what < 8) {
            s.key(forms::Key::Character, U'0' + static_cast<char32_t>(rng() % 10));
        } else if (what < 9) {
            s.key(forms::Key::Tab);
        } else if (what < 10) {
            s.paste(U"Ab\tc");
        } else if (what < 13) {
            s.key(kMoves[rng() % std::size(kMoves)]);
        } else {
            s.key(forms::Key::Character, rng() % 2 ? U' ' : U'+');
        }
        ASSERT_EQ(mismatch(), "") << "after step " << step;
    }
}

TEST_F(RedrawTest, TheDropDownListOpensAndClosesWithoutLeavingCells) {
    s.click(5, 49);  // MENUE: the file screen
    ASSERT_EQ(s.kit.top(), &s.program.file.form);
    s.click(5, 1);  // the drive list opens
    ASSERT_EQ(mismatch(), "");
    s.click(40, 20);  // a press elsewhere closes it
    ASSERT_EQ(mismatch(), "");
    s.click(5, 1);
    s.key(forms::Key::Escape);
    ASSERT_EQ(mismatch(), "");
}

}  // namespace
}  // namespace ironmarch::screens
