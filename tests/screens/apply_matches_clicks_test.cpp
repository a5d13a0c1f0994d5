// --apply makes of a saved game what the same edits made by clicks and keys on the editor
// screen, then SAVE, make of it: the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/apply.h"
#include "screen_harness.h"
#include "team_file.h"

namespace ironmarch::screens {
namespace {

using forms::Key;
using testing::read_bytes;
using testing::ScreenHarness;
using testing::TempTree;
using testing::write_bytes;

// Soldier 1 ("kira", 2-pocket vest, scoped magnum, camouflaged, health 150), soldier 3,
// soldier 6 (no vest, an unknown item) and the cash reward.
constexpr const char* kEdits = R"({
  "cash_bonus": true,
  "soldiers": [
    {"number": 1, "name": "Zora", "camouflaged": false,
     "items": [{"slot": "left_hand", "caption": "+45 "}, {"slot": "vest", "value": 53}],
     "points": {"expert_class": 9, "marksmanship": 100, "mechanical": 100, "explosives": 100,
                "medical": 100, "wisdom": 100, "dexterity": 100, "agility": 100,
                "health": 100}},
    {"number": 3, "items": [{"slot": "head", "caption": "tHel"}, {"slot": "eyes", "value": 40}],
     "points": {"marksmanship": 41}},
    {"number": 6, "items": [{"slot": "right_hand", "value": 0}, {"slot": "vest", "value": 50}]}
  ]
})";

struct ApplyMatchesClicksTest : ::testing::Test {
    TempTree tree;
    std::vector<std::uint8_t> original = [this] {
        tree.dir("start");
        tree.dir("apply");
        auto bytes = testing::team_file();
        write_bytes(tree.path("start/TEAM.SAV"), bytes);
        write_bytes(tree.path("apply/TEAM.SAV"), bytes);
        tree.file("apply/edits.json", kEdits);
        return bytes;
    }();
};

TEST_F(ApplyMatchesClicksTest, TheSameEditsGiveTheSameBytes) {
    {
        ScreenHarness s{tree};
        EditorScreen& e = s.program.editor;
        s.double_click_file("TEAM.SAV");
        const auto clicks = [&](model::SoldierSlot slot, int n) {
            for (int k = 0; k < n; ++k) s.click(e.item_button(slot));
        };
        s.click(*e.name_boxes[0]);
        s.key(Key::End);
        for (int k = 0; k < 4; ++k) s.key(Key::Backspace);
        for (char32_t c : std::u32string(U"Zora")) s.key(Key::Character, c);
        s.click(*e.camouflage_fields[0]);
        clicks({0, 0}, 1);  // .357 -> +45
        clicks({0, 6}, 3);  // 2Vst -> 3Vst, 4Vst, 5Vst
        s.click(*e.name_labels[0]);
        clicks({2, 2}, 2);  // none -> helm, tHel
        clicks({2, 3}, 2);  // none -> sunG, gasM
        s.click(e.point_label({2, 1}));
        clicks({5, 1}, 1);  // -??- -> none
        clicks({5, 6}, 2);  // none -> ulVs, 2Vst
        s.click(*e.cash_field);
        s.click(*e.menu_field);
        s.click_file("TEAM.SAV");
        s.click(s.program.file.save_button);
        ASSERT_EQ(s.program.file.save_button.caption(), U"Save");
    }
    const int status = cli::apply_edits_file(
        model::posix_file_calls(),
        {tree.path("apply/edits.json"), tree.path("apply/TEAM.SAV"), false, true, false},
        report::Charset::Utf8);
    ASSERT_EQ(status, 0);
    const auto by_clicks = read_bytes(tree.path("start/TEAM.SAV"));
    ASSERT_NE(by_clicks, original);
    EXPECT_EQ(read_bytes(tree.path("apply/TEAM.SAV")), by_clicks);
    // Both kept the file's bytes before the save as its backup.
    EXPECT_EQ(read_bytes(tree.path("apply/TEAM.SAV~")), original);
    EXPECT_EQ(read_bytes(tree.path("start/TEAM.SAV~")), original);
}

}  // namespace
}  // namespace ironmarch::screens
