// Editing a team end to end: the built editor in the pseudo-terminal, edited by the key bytes
// and SGR mouse reports a terminal sends. Every edit of the editor screen (item buttons by
// mouse and keys, vest pockets, points, camouflage, cash, names, copies, the focus order) is
// checked on the screen, then saved through MENUE and SAVE and compared byte by byte with the
// file the edits must give: EDIT.SAV plus the changes written out by hand (edit_save.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "edit_save.h"
#include "editor_session.h"
#include "panel_checks.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace editor_screen;

// One session that uses every edit, then saves: the screen after each step, the whole file at
// the end. Two single clicks on one label within the double-click time would make a double
// click, so every click on a label follows a press on another control.
TEST_F(EditingE2eTest, EveryEditShowsOnTheScreenAndSavesTheBytesItMustGive) {
    ASSERT_NE(expected_file(original), original);
    // As loaded: soldier 0 camouflaged with an unknown value in pocket 2, soldier 2's 3Vst
    // losing pockets 4 and 5, soldier 3 without a vest losing all five; the first item button
    // has the focus, soldier 0 is the source of copies.
    ASSERT_TRUE(shows(t, 0,
                      {{"micr", "mine", "helm", "sunG", "radi", "kVst", "5Vst", ".357", "-?\?-",
                        "gren", "faKt", "knif"},
                       "kkkkk",
                       {9, 100, 50, 40, 30, 20, 10, 5, 80},
                       true,
                       "Brann "}));
    ASSERT_TRUE(shows(t, 2,
                      {{"38er", "..38", "kHel", " -- ", " -- ", "spSh", "3Vst", "..45", "..9m",
                        "..3M", "..12", "aDot"},
                       "kkkLL",
                       {4, 30, 31, 32, 33, 34, 35, 36, 90},
                       false,
                       "Dagny "}));
    ASSERT_TRUE(shows(t, 3,
                      {{"knif", "Cknf", "tkHl", "gasM", "eEar", "tspS", " -- ", " -- ", " -- ",
                        " -- ", " -- ", " -- "},
                       "LLLLL",
                       {5, 11, 12, 13, 14, 15, 16, 17, 45},
                       false,
                       "Egil  "}));
    ASSERT_TRUE(item_focused(t, 0, 0));
    ASSERT_TRUE(sources_show(t, 0, pc::kRed));

    {
        SCOPED_TRACE("item clicks: a wrap, a skip, an unknown value; point clicks with wraps");
        click_slot(t, 0, 0);  // micr, the last item, wraps to the empty slot
        ASSERT_TRUE(item_shows(t, 0, 0, " -- "));
        click_slot(t, 0, 1);  // mine skips the values 18 and 19
        ASSERT_TRUE(item_shows(t, 0, 1, "sBmb"));
        click_slot(t, 0, 8);  // an unknown value steps to the empty slot
        ASSERT_TRUE(item_shows(t, 0, 8, " -- "));
        click_point(t, 0, 0);  // expert class 9 wraps to 1
        ASSERT_TRUE(point_shows(t, 0, 0, 1));
        click_point(t, 0, 1);  // marksmanship 100 wraps to 0
        ASSERT_TRUE(shows(t, 0,
                          {{" -- ", "sBmb", "helm", "sunG", "radi", "kVst", "5Vst", ".357", " -- ",
                            "gren", "faKt", "knif"},
                           "kkkkk",
                           {1, 0, 50, 40, 30, 20, 10, 5, 80},
                           true,
                           "Brann "}));
        // A press on a point label leaves the focus on the button pressed last.
        EXPECT_TRUE(item_focused(t, 0, 8));
    }
    {
        SCOPED_TRACE("a click and double clicks on points, camouflage on, a long name typed");
        click_point(t, 4, 1);  // 40 -> 41
        ASSERT_TRUE(point_shows(t, 4, 1, 41));
        double_click_point(t, 4, 2);  // 85 -> 95
        ASSERT_TRUE(point_shows(t, 4, 2, 95));
        double_click_point(t, 4, 3);  // 95 -> 100, no further
        ASSERT_TRUE(point_shows(t, 4, 3, 100));
        double_click_point(t, 4, 4);  // 100 wraps to 0 on the click, then 9
        ASSERT_TRUE(point_shows(t, 4, 4, 9));
        click_camouflage(t, 4);
        ASSERT_TRUE(camouflage_shows(t, 4, true));
        // Into the name box before its last blank, two characters deleted, eight typed.
        click_name_box(t, 4, 5);
        ASSERT_TRUE(name_box_focused(t, 4));
        t.press(Key::kBackspace);
        t.press(Key::kBackspace);
        t.send("DERIKSON");
        t.press(Key::kHome);
        ASSERT_TRUE(shows(t, 4,
                          {{".357", " -- ", " -- ", "sunG", " -- ", "kVst", "4Vst", "..38", "..45",
                            "..9m", "..3M", " -- "},
                           "kkkkL",
                           {6, 41, 95, 100, 9, 50, 50, 50, 75},
                           true,
                           "FreDER"}));
        EXPECT_EQ(t.cursor(), (Position{kNameBoxCol, name_row(4)}));
    }
    {
        SCOPED_TRACE("vest clicks and the digit 5: pockets lost and kept");
        click_slot(t, 1, 6);  // 5Vst wraps to no vest: all five pockets lost
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", " -- ", "sile", "deto",
                            "stGr", "cant", "m14R"},
                           "LLLLL",
                           {2, 60, 61, 62, 63, 64, 65, 66, 70},
                           false,
                           "Cato  "}));
        click_slot(t, 1, 6);  // ulVs has no pockets either
        ASSERT_TRUE(item_shows(t, 1, 6, "ulVs"));
        t.send("5");  // the focused vest jumps to 2Vst: pockets 1 and 2 kept again
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", "2Vst", "sile", "deto",
                            "stGr", "cant", "m14R"},
                           "kkLLL",
                           {2, 60, 61, 62, 63, 64, 65, 66, 70},
                           false,
                           "Cato  "}));
        click_slot(t, 1, 9);  // a lost pocket steps its item and stays lost
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", "2Vst", "sile", "deto",
                            "E-si", "cant", "m14R"},
                           "kkLLL",
                           {2, 60, 61, 62, 63, 64, 65, 66, 70},
                           false,
                           "Cato  "}));
    }
    {
        SCOPED_TRACE("keys on item buttons, Tab into the next button and into the name box");
        struct KeyStep {
            std::string_view bytes;
            int slot;  // the focused button
            std::string_view caption;
        };
        // The click focuses the button; "x" is no jump key, so Space steps on from m14R.
        click_slot(t, 2, 0);
        for (const KeyStep& step : std::initializer_list<KeyStep>{{"", 0, "45er"},
                                                                  {"1", 0, "m14R"},
                                                                  {"x ", 0, "m16R"},
                                                                  {keys::kEnter, 0, "+12R"},
                                                                  {keys::kTab, 1, "..38"},
                                                                  {":", 1, "bJrn"}}) {
            SCOPED_TRACE(std::string(step.bytes));
            if (!step.bytes.empty()) t.send(step.bytes);
            ASSERT_TRUE(item_shows(t, 2, step.slot, step.caption));
            ASSERT_TRUE(item_focused(t, 2, step.slot));
        }
        click_slot(t, 2, 6);  // 3Vst -> 4Vst keeps pocket 4
        ASSERT_TRUE(item_shows(t, 2, 6, "4Vst"));
        for (int k = 0; k < 6; ++k) t.press(Key::kTab);  // the five pockets, then the name box
        ASSERT_TRUE(name_box_focused(t, 2));
        t.send("e");
        ASSERT_TRUE(shows(t, 2,
                          {{"+12R", "bJrn", "kHel", " -- ", " -- ", "spSh", "4Vst", "..45", "..9m",
                            "..3M", "..12", "aDot"},
                           "kkkkL",
                           {4, 30, 31, 32, 33, 34, 35, 36, 90},
                           false,
                           "eDagny"}));
    }
    {
        SCOPED_TRACE("a copy of items and points from soldier 0, the source since loading");
        PanelView soldier0 = {{" -- ", "sBmb", "helm", "sunG", "radi", "kVst", "5Vst", ".357",
                               " -- ", "gren", "faKt", "knif"},
                              "kkkkk",
                              {1, 0, 50, 40, 30, 20, 10, 5, 80},
                              true,
                              "Brann "};
        click_copy(t, 3);
        // Soldier 3 keeps his name and his lost pockets; the source does not change.
        ASSERT_TRUE(shows(t, 3,
                          {{" -- ", "sBmb", "helm", "sunG", "radi", "kVst", "5Vst", ".357", " -- ",
                            "gren", "faKt", "knif"},
                           "LLLLL",
                           {1, 0, 50, 40, 30, 20, 10, 5, 80},
                           true,
                           "Egil  "}));
        EXPECT_TRUE(shows(t, 0, soldier0));
        click_camouflage(t, 0);  // off on the source; the copy keeps it on
        soldier0.camouflaged = false;
        ASSERT_TRUE(shows(t, 0, soldier0));
        EXPECT_TRUE(camouflage_shows(t, 3, true));
    }
    {
        SCOPED_TRACE("\"Name:\", then a copy of items only from soldier 5");
        click_name_label(t, 7);
        ASSERT_TRUE(shows(t, 7,
                          {{"9mm ", " -- ", "tHel", "sunG", "radi", "TKvs", "2Vst", "38er", "knif",
                            " -- ", " -- ", " -- "},
                           "kkLLL",
                           {9, 100, 100, 100, 100, 100, 100, 100, 100},
                           false,
                           "Hild  "}));
        click_source(t, 5);
        ASSERT_TRUE(sources_show(t, 5, pc::kRed));
        click_source(t, 5);
        ASSERT_TRUE(sources_show(t, 5, pc::kMagenta));
        click_copy(t, 7);  // items and camouflage; points, name and pocket marks stay
        ASSERT_TRUE(shows(t, 7,
                          {{"12gR", "sScp", "tkHl", "gasM", "eEar", "tspS", "4Vst", "jar ", "rag ",
                            "bra ", "rock", " -- "},
                           "kkLLL",
                           {9, 100, 100, 100, 100, 100, 100, 100, 100},
                           true,
                           "Hild  "}));
    }
    {
        SCOPED_TRACE("the focus order by Tab and Shift-Tab, Enter on an \"S\" button");
        click_name_box(t, 5, 1);
        ASSERT_TRUE(name_box_focused(t, 5));
        t.press(Key::kTab);  // soldier 6's panel is skipped
        ASSERT_TRUE(item_focused(t, 7, 0));
        click_name_box(t, 7, 1);
        ASSERT_TRUE(name_box_focused(t, 7));
        t.press(Key::kTab);  // after the last panel: "C" of soldier 0
        ASSERT_TRUE(copy_focused(t, 0));
        t.press(Key::kShiftTab);
        ASSERT_TRUE(name_box_focused(t, 7));
        t.press(Key::kTab);
        ASSERT_TRUE(copy_focused(t, 0));
        for (int k = 0; k < 6; ++k) t.press(Key::kTab);  // "S" 0 to 5
        ASSERT_TRUE(source_focused(t, 5));
        t.press(Key::kTab);  // soldier 6's "S" is skipped
        ASSERT_TRUE(source_focused(t, 7));
        t.press(Key::kShiftTab);
        ASSERT_TRUE(source_focused(t, 5));
        t.send(keys::kEnter);
        ASSERT_TRUE(sources_show(t, 5, pc::kBrown));
    }
    {
        SCOPED_TRACE("a copy of points only from soldier 5");
        click_copy(t, 1);
        ASSERT_TRUE(shows(t, 1,
                          {{"Cknf", "9mm ", "tHel", "gasM", "eEar", "TKvs", "2Vst", "sile", "deto",
                            "E-si", "cant", "m14R"},
                           "kkLLL",
                           {7, 77, 78, 79, 80, 81, 82, 83, 99},
                           false,
                           "Cato  "}));
    }
    {
        SCOPED_TRACE("\"C\" on the source itself and every control of the absent soldier");
        // A press on "C" of soldier 5 released elsewhere only moves the focus there.
        t.mouse_press(kSourceCol + 1, name_row(5));
        t.mouse_release(40, 0);
        ASSERT_TRUE(copy_focused(t, 5));
        const Snapshot before = panels(t);
        const std::vector<std::pair<const char*, std::function<void()>>> clicks = {
            {"\"C\" of the source", [&] { click_copy(t, 5); }},
            {"left hand", [&] { click_slot(t, kAbsent, 0); }},
            {"vest", [&] { click_slot(t, kAbsent, 6); }},
            {"expert class", [&] { click_point(t, kAbsent, 0); }},
            {"health", [&] { double_click_point(t, kAbsent, 8); }},
            {"\"Name:\"", [&] { click_name_label(t, kAbsent); }},
            {"name box", [&] { click_name_box(t, kAbsent, 1); }},
            {"camouflage", [&] { click_camouflage(t, kAbsent); }},
            {"\"S\"", [&] { click_source(t, kAbsent); }},
            {"\"C\"", [&] { click_copy(t, kAbsent); }},
        };
        // Each click is followed by a key that moves the focus, from "C" of soldier 5 to that
        // of soldier 7 and back: once it shows, the editor has handled the click.
        bool there = false;
        for (const auto& [what, click] : clicks) {
            SCOPED_TRACE(what);
            click();
            t.press(there ? Key::kShiftTab : Key::kTab);
            there = !there;
            ASSERT_TRUE(copy_focused(t, there ? 7 : 5));
        }
        ASSERT_FALSE(there);
        EXPECT_EQ(snapshot_diff(before, panels(t), t.cols()), "");
    }
    t.click(kCashCol + 4, kBottomRow);
    ASSERT_TRUE(settles(t, [&] {
        return t.cell(kCashCol + 4, kBottomRow).fg == palette(pc::kYellow)
                   ? ""
                   : "the cash bonus is off";
    }));

    ASSERT_NO_FATAL_FAILURE(click_menue(t));
    EXPECT_EQ(name_label(t), from_utf8(kFileName));
    t.click(9, file_screen::kSaveCaptionRow);
    ASSERT_TRUE(t.wait_until([&] { return save_caption(t) == kSaveCaptionSave; }))
        << t.screen_dump();
    EXPECT_EQ(byte_diff(to_bytes(run.dir.read_file(kFileName)), expected_file(original)), "");
}

}  // namespace
}  // namespace ironmarch::e2e
