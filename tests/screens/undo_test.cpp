// Undo and redo on the editor screen, the mark of unsaved edits in its title, the step back
// by the right button and '-', and "C" while the copy source is an absent soldier.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "screen_harness.h"
#include "support/test_case.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using forms::Key;
using testing::ScreenHarness;
using testing::TempTree;

bool same_team(const model::Team& a, const model::Team& b) {
    return a.item_values == b.item_values && a.point_values == b.point_values &&
           a.names == b.names && a.lost == b.lost && a.camouflaged == b.camouflaged &&
           a.cash_bonus == b.cash_bonus && a.copy_source == b.copy_source &&
           a.copy_mode == b.copy_mode && a.present == b.present && a.day_number == b.day_number &&
           a.header == b.header;
}

// The saved game of a test in a directory of its own, and the program started there.
struct EditorRun {
    explicit EditorRun(const std::vector<std::uint8_t>& bytes) {
        tree.dir("start");
        testing::write_bytes(tree.path("start/TEAM.SAV"), bytes);
        s = std::make_unique<ScreenHarness>(tree);
        s->double_click_file("TEAM.SAV");
    }
    EditorScreen& editor() const { return s->program.editor; }
    model::Team& team() const { return *s->program.team; }
    // The whole editor screen as drawn, with the focus where loading leaves it.
    forms::CellBuffer screen() const {
        for (int i = 7; i >= 0; --i)
            if (team().present[i]) s->kit.set_focus(editor().item_button({i, 0}));
        forms::CellBuffer cells;
        editor().form.draw(cells);
        return cells;
    }
    void undo() const { s->key(Key::CtrlU); }
    void redo() const { s->key(Key::CtrlR); }
    // Undoes until the bell says there is nothing left; returns the number of undos.
    int undo_all() const { return repeat_until_bell(Key::CtrlU); }
    int redo_all() const { return repeat_until_bell(Key::CtrlR); }
    std::vector<std::uint8_t> save() const {
        s->click(*editor().menu_field);
        s->click_file("TEAM.SAV");
        s->click(s->program.file.save_button);
        EXPECT_EQ(s->program.file.save_button.caption(), U"Save");
        s->double_click_file("TEAM.SAV");  // back to the editor screen, as loading shows it
        return testing::read_bytes(tree.path("start/TEAM.SAV"));
    }
    // Saves, then goes back to the editor screen by Esc, without loading again, which
    // would start the history afresh.
    void save_and_return() const {
        s->click(*editor().menu_field);
        s->click_file("TEAM.SAV");
        s->click(s->program.file.save_button);
        s->key(Key::Escape);
        ASSERT_EQ(s->kit.top(), &editor().form);
    }

    int repeat_until_bell(Key key) const {
        int n = 0;
        for (const int beeps = s->backend.beeps; s->backend.beeps == beeps && n < 100000; ++n)
            s->key(key);
        return n - 1;
    }

    TempTree tree;
    std::unique_ptr<ScreenHarness> s;
};

// A random run of every kind of edit the editor screen takes: clicks, double clicks and
// right clicks anywhere on the panels and the cash field, digits, '+', '-', Space, Enter,
// the focus moves, typing and pastes into the name boxes, and undos and redos among them.
void random_edits(const EditorRun& run, unsigned seed, int count,
                  const std::function<void(int)>& after_each = nullptr) {
    std::mt19937 rng(seed);
    ScreenHarness& s = *run.s;
    const EditorScreen& e = run.editor();
    for (int n = 0; n < count; ++n) {
        const int col = static_cast<int>(rng() % 80);
        // The panels, or the cash field: MENUE and EXPLAIN would leave the screen.
        const bool cash = rng() % 20 == 0;
        const int row = cash ? 49 : static_cast<int>(rng() % 49);
        const int at = cash ? 29 + static_cast<int>(rng() % 22) : col;
        const forms::Control* focused = s.kit.top()->focused();
        const bool leaves = focused == e.menu_field || focused == e.explain_field;
        switch (rng() % 16) {
            case 0:
            case 1:
            case 2:
                s.click(at, row);
                break;
            case 3:
                s.double_click(at, row);
                break;
            case 4:
            case 5:
                s.right_click(at, row);
                break;
            case 6:
                s.key(Key::Character, U'0' + static_cast<char32_t>(rng() % 10));
                break;
            case 7:
                if (!leaves) s.key(Key::Character, U"+- "[rng() % 3]);
                break;
            case 8:
                if (!leaves) s.key(Key::Enter);
                break;
            case 9:
                s.key(Key::Tab);
                break;
            case 10:
                s.key(std::array{Key::Left, Key::Right, Key::Up, Key::Down}[rng() % 4]);
                break;
            case 11:
                s.type(U"zQ");
                break;
            case 12:
                s.key(Key::Backspace);
                break;
            case 13:
                s.paste(U"Wy");
                break;
            case 14:
                run.undo();
                break;
            default:
                run.redo();
                break;
        }
        ASSERT_EQ(s.kit.top(), &e.form) << "edit " << n;
        if (after_each) after_each(n);
    }
}

struct UndoTest : ::testing::Test {
    const std::vector<std::uint8_t> original = testing::team_file();
};

TEST_F(UndoTest, UndoToTheStartShowsTheLoadedScreenAndRedoTheFinalOneAndSavingWritesIt) {
    EditorRun run(original);
    const forms::CellBuffer loaded_screen = run.screen();
    const model::Team loaded_team = run.team();
    ASSERT_NO_FATAL_FAILURE(random_edits(run, 16, 700));
    const forms::CellBuffer final_screen = run.screen();
    const model::Team final_team = run.team();
    ASSERT_FALSE(same_team(final_team, loaded_team));

    EXPECT_GT(run.undo_all(), 50);
    EXPECT_TRUE(same_team(run.team(), loaded_team));
    EXPECT_TRUE(run.screen() == loaded_screen);
    EXPECT_GT(run.redo_all(), 50);
    EXPECT_TRUE(same_team(run.team(), final_team));
    // The name boxes show their texts from the start, as any program-set text does; the
    // rest of the screen is cell for cell the final one.
    forms::CellBuffer shown = run.screen();
    forms::CellBuffer wanted = final_screen;
    for (auto* box : run.editor().name_boxes) {
        const forms::Rect r = box->screen_rect();
        shown.fill(r, U' ', 0);
        wanted.fill(r, U' ', 0);
    }
    EXPECT_TRUE(shown == wanted);

    // The same edits without undoing and redoing them save the same bytes. (Each run saves
    // before the next one starts: a harness works in its own directory as the current one.)
    const auto saved = run.save();
    EXPECT_NE(saved, original);
    EditorRun again(original);
    ASSERT_NO_FATAL_FAILURE(random_edits(again, 16, 700));
    EXPECT_TRUE(same_team(again.team(), final_team));
    EXPECT_EQ(saved, again.save());
}

TEST_F(UndoTest, AfterEveryUndoAndRedoTheScreenPresentedIsWhatAWholeRedrawShows) {
    EditorRun run(original);
    ScreenHarness& s = *run.s;
    const auto check = [&](int n) {
        forms::CellBuffer whole;
        s.kit.top()->draw(whole);
        ASSERT_TRUE(whole == s.backend.last) << "after event " << n;
    };
    ASSERT_NO_FATAL_FAILURE(random_edits(run, 77, 400, check));
    for (int n = 0; n < 60; ++n) {
        run.undo();
        ASSERT_NO_FATAL_FAILURE(check(n));
    }
    for (int n = 0; n < 30; ++n) {
        run.redo();
        ASSERT_NO_FATAL_FAILURE(check(n));
    }
}

TEST_F(UndoTest, UndoingEverythingThenSavingWritesWhatASaveRightAfterLoadingWrites) {
    EditorRun edited(original);
    ASSERT_NO_FATAL_FAILURE(random_edits(edited, 5, 300));
    EXPECT_GT(edited.undo_all(), 0);
    const auto saved = edited.save();
    EditorRun untouched(original);
    EXPECT_EQ(saved, untouched.save());
}

TEST_F(UndoTest, AnUndoShowsTheScreenAsItWasBeforeACopy) {
    EditorRun run(original);
    auto& e = run.editor();
    run.s->click(*e.source_buttons[0]);  // items only: magenta
    const forms::CellBuffer before = run.screen();
    run.s->click(*e.copy_buttons[5]);
    ASSERT_FALSE(run.screen() == before);
    run.undo();
    EXPECT_TRUE(run.screen() == before);
    EXPECT_EQ(e.source_buttons[0]->back_colour(), 5);
    run.redo();
    EXPECT_EQ(e.item_button({5, 0}).caption(), e.item_button({0, 0}).caption());
    // The "S" click before it is a step of its own.
    run.undo();
    run.undo();
    EXPECT_EQ(e.source_buttons[0]->back_colour(), 4);
    EXPECT_EQ(run.undo_all(), 0);
}

TEST_F(UndoTest, ANameBoxVisitIsOneStep) {
    EditorRun run(original);
    auto& e = run.editor();
    run.s->click(*e.name_boxes[2]);
    run.s->key(Key::End);
    run.s->type(U"xyz");
    run.s->key(Key::Backspace);
    run.s->key(Key::Tab);  // the visit ends
    run.s->click(*e.name_boxes[2]);
    run.s->key(Key::End);
    run.s->type(U"!");
    const std::u32string typed = e.name_boxes[2]->text();
    run.undo();  // with the box still focused
    EXPECT_EQ(e.name_boxes[2]->text(), typed.substr(0, typed.size() - 1));
    run.undo();
    EXPECT_EQ(e.name_boxes[2]->text(), U"soldc");
    EXPECT_EQ(run.undo_all(), 0);
    run.redo();
    run.redo();
    EXPECT_EQ(e.name_boxes[2]->text(), typed);
    EXPECT_EQ(run.team().names[2], typed);
}

TEST_F(UndoTest, TheTitleMarksTheFileNameWhileTheTeamDiffersFromTheFile) {
    EditorRun run(original);
    auto& e = run.editor();
    auto marked = [&] {
        const std::u32string& title = e.title.caption();
        EXPECT_TRUE(title.ends_with(U"[ TEAM.SAV* ]") || title.ends_with(U"[ TEAM.SAV ]"))
            << std::string(title.begin(), title.end());
        return title.ends_with(U"[ TEAM.SAV* ]");
    };
    EXPECT_FALSE(marked()) << "after loading";
    // A step, and whether the title marks the team unsaved after it.
    const testing::TestCase<void (*)(const EditorRun&), bool> steps[] = {
        {"a click on an item",
         [](const EditorRun& r) {
             r.s->click(r.editor().item_button({1, 0}));
         },
         true},
        {"its step back",
         [](const EditorRun& r) {
             r.s->right_click(r.editor().item_button({1, 0}));
         },
         false},
        {"a point",
         [](const EditorRun& r) {
             r.s->click(r.editor().point_label({2, 3}));
         },
         true},
        {"undone", [](const EditorRun& r) { r.undo(); }, false},
        {"redone", [](const EditorRun& r) { r.redo(); }, true},
        {"a new copy source, which no save writes",
         [](const EditorRun& r) { r.s->click(*r.editor().source_buttons[4]); }, true},
        {"saved", [](const EditorRun& r) { r.save_and_return(); }, false},
        {"an undo after the save", [](const EditorRun& r) { r.undo(); }, false},  // the "S" click
        {"and one more", [](const EditorRun& r) { r.undo(); }, true},
        {"redone to the saved state", [](const EditorRun& r) { r.redo(); }, false},
        {"a name typed and taken back",
         [](const EditorRun& r) {
             r.s->click(*r.editor().name_boxes[1]);
             r.s->key(Key::End);
             r.s->type(U"q");
             r.s->key(Key::Backspace);
         },
         false},
        {"the cash bonus", [](const EditorRun& r) { r.s->click(*r.editor().cash_field); }, true},
    };
    for (const auto& step : steps) {
        step.in(run);
        EXPECT_EQ(marked(), step.out) << step.label;
    }
    // Loading again: no mark and nothing to undo.
    run.s->click(*e.menu_field);
    run.s->double_click_file("TEAM.SAV");
    EXPECT_FALSE(marked());
    const int beeps = run.s->backend.beeps;
    run.undo();
    EXPECT_EQ(run.s->backend.beeps, beeps + 1);
}

TEST_F(UndoTest, RightClicksAndMinusStepBackAndRightClicksElsewhereDoNothing) {
    EditorRun run(original);
    auto& e = run.editor();
    run.s->right_click(e.item_button({0, 6}));  // "2Vst" back to "ulVs": every pocket lost
    EXPECT_EQ(e.item_button({0, 6}).caption(), U"ulVs");
    for (int p = 7; p < 12; ++p) EXPECT_EQ(e.item_button({0, p}).back_colour(), 4) << p;
    EXPECT_EQ(run.s->kit.top()->focused(),
              &e.item_button({0, 6}));  // the right press gave it the focus
    run.s->key(Key::Character, U'-');
    EXPECT_EQ(e.item_button({0, 6}).caption(), U" -- ");
    run.s->right_click(e.point_label({0, 8}));  // a loaded 150: the top, 100
    EXPECT_EQ(e.point_label({0, 8}).caption(), U" 100");
    run.s->right_click(e.point_label({0, 0}));  // the expert class, 3
    EXPECT_EQ(e.point_label({0, 0}).caption(), U" 2");
    // The keyboard's '-' on a focused point label.
    run.s->kit.set_focus(e.point_label({1, 0}));
    run.s->key(Key::Character, U'-');
    run.s->key(Key::Character, U'-');
    run.s->key(Key::Character, U'-');
    EXPECT_EQ(e.point_label({1, 0}).caption(), U" 9");
    // Elsewhere a right click changes nothing: "S", "C", camouflage, "Name:", cash, a name
    // box, the title, MENUE.
    const model::Team before = run.team();
    const forms::CellBuffer screen = run.screen();
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{
             e.source_buttons[1], e.copy_buttons[2], e.camouflage_fields[0], e.name_labels[0],
             e.cash_field, e.name_boxes[4], &e.title, e.menu_field})
        run.s->right_click(*c);
    EXPECT_TRUE(same_team(run.team(), before));
    EXPECT_TRUE(run.screen() == screen);
    EXPECT_EQ(run.s->kit.top(), &e.form);
}

TEST(AbsentSourceTest, CopiesNothingAndRingsTheBell) {
    // Soldier 0 absent: loading still makes his "S" the source.
    savegen::SaveBuilder b = savegen::SaveBuilder::random(24576, 3);
    for (int i = 0; i < 8; ++i) b.name(i, std::string("sold") + static_cast<char>('a' + i));
    b.name(0, "");
    const std::vector<std::uint8_t> bytes = b.bytes();
    EditorRun untouched(bytes);
    const std::vector<std::uint8_t> unedited = untouched.save();

    EditorRun run(bytes);
    auto& e = run.editor();
    ASSERT_EQ(e.source_buttons[0]->back_colour(), 4);
    const model::Team before = run.team();
    const forms::CellBuffer screen = run.screen();
    const int beeps = run.s->backend.beeps;
    run.s->click(*e.copy_buttons[3]);
    EXPECT_EQ(run.s->backend.beeps, beeps + 1);
    EXPECT_TRUE(same_team(run.team(), before));
    EXPECT_TRUE(run.screen() == screen);
    EXPECT_TRUE(e.title.caption().ends_with(U"[ TEAM.SAV ]"));
    EXPECT_EQ(run.save(), unedited);
    // A present soldier made the source copies as before.
    run.s->click(*e.source_buttons[1]);
    run.s->click(*e.copy_buttons[3]);
    EXPECT_EQ(run.s->backend.beeps, beeps + 1);
    EXPECT_EQ(run.team().point_values[27], run.team().point_values[9]);
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(e.item_button({3, s}).caption(), e.item_button({1, s}).caption());
}

}  // namespace
}  // namespace ironmarch::screens
