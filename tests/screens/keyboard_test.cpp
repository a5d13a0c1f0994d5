// The screens by keyboard: the arrow moves of the editor screen from every control, Esc, F1
// and F10 where they act and where they do nothing, and the labels by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savegen.h"
#include "screen_harness.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using forms::Key;
using testing::ScreenHarness;
using testing::TempTree;

// A control by its design name and index.
struct Named {
    std::string name;
    int index;
    bool operator==(const Named&) const = default;
};

std::string shown(const Named& n) {
    return n.name + "(" + std::to_string(n.index) + ")";
}
void PrintTo(const Named& n, std::ostream* out) {
    *out << shown(n);
}

// Every soldier present, so that every panel takes the focus.
std::vector<std::uint8_t> full_team() {
    savegen::SaveBuilder b = savegen::SaveBuilder::random(24576, 3);
    for (int i = 0; i < 8; ++i) b.name(i, "sold" + std::string(1, static_cast<char>('a' + i)));
    return b.bytes();
}

struct KeyboardTest : ::testing::Test {
    KeyboardTest() { s.double_click_file("TEAM.SAV"); }

    Named focused() const {
        const forms::Control* c = s.kit.top()->focused();
        return c ? Named{c->name(), c->index()} : Named{"-", -1};
    }
    void focus(const Named& n) {
        forms::Control* c = s.kit.top()->find(n.name, n.index);
        ASSERT_NE(c, nullptr) << shown(n);
        s.kit.top()->set_focus(c);
        ASSERT_EQ(focused(), n);
    }

    TempTree tree;
    std::vector<std::uint8_t> original = [this] {
        tree.dir("start");
        auto bytes = full_team();
        testing::write_bytes(tree.path("start/TEAM.SAV"), bytes);
        return bytes;
    }();
    ScreenHarness s{tree};
};

// The controls of the panels, by what stands below or above whom.
Named item(int i, int s) {
    return {"Befehl1", static_cast<int>(model::SoldierSlot{i, s}.index())};
}
Named point(int i, int a) {
    return {"Bezeichnung1", static_cast<int>(model::SoldierAttribute{i, a}.index())};
}
Named camouflage(int i) {
    return {"Bezeichnung7", i};
}
Named name_label(int i) {
    return {"Bezeichnung2", i};
}
Named name_box(int i) {
    return {"Text1", i};
}
Named source(int i) {
    return {"Befehl3", i};
}
Named copy(int i) {
    return {"Befehl2", i};
}
const Named kMenu{"Bezeichnung3", 0};
const Named kCash{"Bezeichnung6", 0};
const Named kExplain{"Bezeichnung3", 1};

// The control in a panel's name row under item slot s, and the item above each control of
// the name row.
Named under_item(int i, int s) {
    static constexpr int kPointUnder[12] = {-1, -1, 8, 7, 6, 5, 4, 3, 3, 2, 1, 0};
    if (s == 0) return name_label(i);
    if (s == 1) return name_box(i);
    return point(i, kPointUnder[s]);
}
Named above_point(int i, int a) {
    static constexpr int kItemAbove[9] = {11, 10, 9, 7, 6, 5, -1, 3, 2};
    return a == 6 ? camouflage(i) : item(i, kItemAbove[a]);
}
// Under the last panel's name row lies the bottom row.
Named below_name_row(int i, int col_item_or_point, bool is_point) {
    if (i < 7)
        return is_point ? above_point(i + 1, col_item_or_point) : item(i + 1, col_item_or_point);
    if (is_point) return col_item_or_point >= 7 ? kMenu : col_item_or_point >= 3 ? kCash : kExplain;
    return kMenu;
}

struct Move {
    Named from;
    Named up, down, left, right;
};

std::vector<Move> editor_moves() {
    std::vector<Move> moves;
    for (int i = 0; i < 8; ++i) {
        for (int s = 0; s < 12; ++s) {
            Named left = s == 0 ? item(i, 0) : s == 5 ? camouflage(i) : item(i, s - 1);
            Named right = s == 4 ? camouflage(i) : s == 11 ? source(i) : item(i, s + 1);
            moves.push_back({item(i, s), i == 0 ? item(i, s) : under_item(i - 1, s),
                             under_item(i, s), left, right});
        }
        moves.push_back({camouflage(i), i == 0 ? camouflage(i) : point(i - 1, 6), point(i, 6),
                         item(i, 4), item(i, 5)});
        moves.push_back(
            {name_label(i), item(i, 0), below_name_row(i, 0, false), name_label(i), name_box(i)});
        // Left and Right move the name box's text cursor.
        moves.push_back(
            {name_box(i), item(i, 1), below_name_row(i, 1, false), name_box(i), name_box(i)});
        for (int a = 0; a < 9; ++a)
            moves.push_back({point(i, a), above_point(i, a), below_name_row(i, a, true),
                             a == 8 ? name_box(i) : point(i, a + 1),
                             a == 0 ? copy(i) : point(i, a - 1)});
        moves.push_back(
            {source(i), i == 0 ? source(i) : copy(i - 1), copy(i), item(i, 11), source(i)});
        moves.push_back(
            {copy(i), source(i), i == 7 ? kExplain : source(i + 1), point(i, 0), copy(i)});
    }
    moves.push_back({kMenu, point(7, 8), kMenu, kMenu, kCash});
    moves.push_back({kCash, point(7, 5), kCash, kMenu, kExplain});
    moves.push_back({kExplain, copy(7), kExplain, kCash, kExplain});
    return moves;
}

TEST_F(KeyboardTest, ArrowsReachEveryControlOfTheEditorScreenByPosition) {
    const auto moves = editor_moves();
    ASSERT_EQ(moves.size(), 8u * (12 + 1 + 1 + 1 + 9 + 2) + 3);
    for (const Move& m : moves) {
        const std::pair<Key, Named> arrows[] = {
            {Key::Up, m.up}, {Key::Down, m.down}, {Key::Left, m.left}, {Key::Right, m.right}};
        for (const auto& [arrow, to] : arrows) {
            focus(m.from);
            s.key(arrow);
            EXPECT_EQ(focused(), to) << shown(m.from) << " arrow " << static_cast<int>(arrow)
                                     << " went to " << shown(focused());
        }
    }
}

TEST_F(KeyboardTest, LabelsActByKeyAsByClickAndAClickOnThemLeavesTheFocus) {
    const model::Team& team = *s.program.team;
    focus(item(1, 0));
    s.key(Key::Down);  // "Name:" of soldier 1
    s.key(Key::Enter);
    EXPECT_EQ(focused(), name_label(1));
    for (int a = 1; a < 9; ++a) EXPECT_EQ(team.point_values[9 + a], 100) << a;
    s.key(Key::Right);
    s.key(Key::Down);  // from the name box to the right hand of soldier 2
    EXPECT_EQ(focused(), item(2, 1));
    focus(name_label(2));
    s.key(Key::Character, U' ');  // marksmanship 100
    focus(point(2, 1));
    s.key(Key::Character, U' ');                           // as a click: 100 wraps to 0
    s.key(Key::Character, forms::Label::kDoubleClickKey);  // as a double click: 9 more
    s.key(Key::Character, forms::Label::kDoubleClickKey);
    EXPECT_EQ(team.point_values[9 * 2 + 1], 18);
    EXPECT_EQ(s.program.editor.point_label({2, 1}).caption(), U" 18");
    focus(camouflage(2));
    const bool camouflaged = team.camouflaged[2];
    s.key(Key::Enter);
    EXPECT_NE(team.camouflaged[2], camouflaged);
    focus(kCash);
    s.key(Key::Enter);
    EXPECT_TRUE(team.cash_bonus);
    // With the mouse the labels act and the focus stays where it was.
    focus(item(0, 0));
    s.click(*s.program.editor.cash_field);
    EXPECT_FALSE(team.cash_bonus);
    s.click(*s.program.editor.camouflage_fields[0]);
    EXPECT_EQ(focused(), item(0, 0));
    s.kit.present();
    EXPECT_EQ(s.text(1, 49, 27), U"[--------- MENUE ---------]");
}

TEST_F(KeyboardTest, EscGoesBackOneScreenAndF1AndF10ActOnlyWhereTheyBelong) {
    auto& p = s.program;
    // The editor screen: F10 does nothing, F1 opens EXPLAIN with the focus on "ok".
    s.key(Key::F10);
    EXPECT_FALSE(s.kit.ended());
    EXPECT_EQ(s.kit.top(), &p.editor.form);
    s.key(Key::F1);
    ASSERT_EQ(s.kit.top(), &p.explain.form);
    EXPECT_EQ(p.explain.form.focused(), &p.explain.ok_button);
    // The explain screen: F1 and F10 do nothing, Esc goes back to the editor.
    s.key(Key::F1);
    s.key(Key::F10);
    EXPECT_EQ(s.kit.top(), &p.explain.form);
    EXPECT_FALSE(s.kit.ended());
    s.key(Key::Escape);
    ASSERT_EQ(s.kit.top(), &p.editor.form);
    // From a name box too: Esc leads to the file screen, as MENUE does.
    focus(name_box(4));
    s.key(Key::Escape);
    ASSERT_EQ(s.kit.top(), &p.file.form);
    EXPECT_TRUE(s.kit.shown(p.editor.form));
    // The file screen: F1 does nothing there, Esc goes back to the team, F10 quits.
    s.key(Key::F1);
    EXPECT_EQ(s.kit.top(), &p.file.form);
    s.key(Key::Escape);
    ASSERT_EQ(s.kit.top(), &p.editor.form);
    EXPECT_FALSE(s.kit.shown(p.file.form));
    s.key(Key::Escape);
    ASSERT_EQ(s.kit.top(), &p.file.form);
    EXPECT_FALSE(s.kit.ended());
    s.key(Key::F10);
    EXPECT_TRUE(s.kit.ended());
    EXPECT_EQ(s.kit.exit_status(), 0);
    EXPECT_EQ(testing::read_bytes(tree.path("start/TEAM.SAV")), original);
}

TEST_F(KeyboardTest, TheNameBoxEditsTheModelsName) {
    focus(name_box(2));
    s.key(Key::End);
    s.key(Key::Backspace);
    for (char32_t c : std::u32string(U"Xy")) s.key(Key::Character, c);
    EXPECT_EQ(s.program.team->names[2], U"soldXy");
    EXPECT_EQ(s.program.editor.name_boxes[2]->text(), U"soldXy");
}

}  // namespace
}  // namespace ironmarch::screens
