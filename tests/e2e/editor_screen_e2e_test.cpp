// The built editor with saved games, end to end: loading shows the team on the editor screen,
// EXPLAIN and its "ok", MENUE back to the file screen, SAVE compared with the file byte by
// byte, and the message boxes of loading and saving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor_session.h"
#include "model/catalogue.h"
#include "utf8.h"

namespace ironmarch::e2e {
namespace {

using namespace file_screen;
using namespace editor_screen;
using Bytes = std::vector<std::uint8_t>;

// A saved game's byte; a short file reads as filled up with 0 bytes.
std::uint8_t at(const Bytes& bytes, std::size_t offset) {
    return offset < bytes.size() ? bytes[offset] : 0;
}

std::size_t record(int soldier) {
    return 28 + 512 * static_cast<std::size_t>(soldier);
}

// How many of the five pockets, counted from the last, the worn vest loses.
int lost_pockets(int vest, bool present) {
    switch (vest) {
        case 0:
            return present ? 5 : 0;
        case 50:
            return 3;
        case 51:
            return 2;
        case 52:
            return 1;
        default:
            return 0;
    }
}

struct SaveCase {
    savegen::DemoSave save;
    std::array<std::u32string, 8> names;  // as the name boxes show them; empty: absent
    struct Caption {
        int soldier;
        int slot;
        const char* caption;
    };
    std::vector<Caption> captions;  // a few item captions written out
};

std::vector<SaveCase> save_cases() {
    return {
        {savegen::demo_save(),
         {U"Aldra", U"Brisk", U"", U"Tamsin", U"élin", U"oRLo", U"", U"Kestra"},
         {{0, 0, ".357"}, {4, 0, "-?\?-"}, {4, 7, "-?\?-"}, {3, 4, " -- "}}},
        {savegen::river_save(),
         {U"Ansel", U"Bede", U"Calla", U"Dunmor", U"Ebba", U"Fenn", U"Gisla", U"Hale"},
         {{0, 9, "gren"}, {0, 10, "faKt"}, {0, 11, "knif"}}},
        {savegen::short_save(), {U"Hobb", U"Nim", U"", U"", U"", U"", U"", U""}, {}},
    };
}

// Checks one cell: character (0 for any), foreground (-1 for any) and background.
void expect_cell(const PtyTerminal& t, int col, int row, char32_t ch, int fg, int bg) {
    const Cell c = t.cell(col, row);
    SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
    if (ch != 0) {
        EXPECT_EQ(c.ch, ch);
    }
    if (fg >= 0) {
        EXPECT_EQ(c.fg, fg);
    }
    EXPECT_EQ(c.bg, bg);
}

void expect_text(const PtyTerminal& t, int col, int row, std::u32string_view text, int fg, int bg) {
    EXPECT_EQ(t.text_at(col, row, static_cast<int>(text.size())), text) << col << "," << row << "\n"
                                                                        << t.screen_dump();
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
        if (text[static_cast<std::size_t>(k)] == U' ') continue;
        expect_cell(t, col + k, row, 0, fg, bg);
    }
}

std::u32string ascii(std::string_view s) {
    return {s.begin(), s.end()};
}

// Every panel of the editor screen against the saved game's bytes. The first item button has
// the focus.
void expect_panels(const PtyTerminal& t, const SaveCase& c) {
    const Bytes& bytes = c.save.bytes;
    const int green = palette(pc::kGreen);
    const int red = palette(pc::kRed);
    expect_text(t, kDayCol, 0, expected_day_line(bytes), palette(pc::kYellow), red);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("soldier " + std::to_string(i));
        const std::size_t r = record(i);
        const int top = panel_top(i);
        const bool present = !c.names[static_cast<std::size_t>(i)].empty();
        const int text = present ? palette(pc::kBlack) : palette(pc::kGrey);

        expect_cell(t, 0, top, U'┌', text, green);
        expect_cell(t, 76, top, U'┐', text, green);
        expect_cell(t, 0, top + 5, U'└', text, green);
        expect_cell(t, 76, top + 5, U'┘', text, green);

        const int lost = lost_pockets(at(bytes, r + 12 * 6), present);
        for (int s = 0; s < 12; ++s) {
            SCOPED_TRACE("slot " + std::to_string(s));
            const int col = kSlotCol[static_cast<std::size_t>(s)];
            const bool focused = i == 0 && s == 0;
            const int back = s >= 12 - lost ? red : green;
            const std::u32string caption = ascii(model::item_caption(at(bytes, r + 12 * s)));
            expect_text(t, col + 1, top + 2, caption, focused ? palette(pc::kBrightWhite) : text,
                        back);
            for (int row = top + 1; row <= top + 3; ++row)
                for (int k = 0; k < 6; ++k) expect_cell(t, col + k, row, 0, -1, back);
            EXPECT_EQ(t.cell(col, top + 2).ch, focused ? U'►' : U' ');
            EXPECT_EQ(t.cell(col + 5, top + 2).ch, focused ? U'◄' : U' ');
        }

        const int camouflage = at(bytes, r + 433) > 0 ? red : palette(pc::kLightGreen);
        expect_cell(t, kCamouflageCol, top + 1, U'C', text, camouflage);
        expect_cell(t, kCamouflageCol, top + 2, U' ', -1, camouflage);
        expect_cell(t, kCamouflageCol, top + 3, U' ', -1, camouflage);

        expect_text(t, 1, top + 4, U"Name: ", text, green);
        expect_text(t, 7, top + 4, padded(c.names[static_cast<std::size_t>(i)], 6), text, green);
        for (int a = 0; a < 9; ++a) {
            const int value = at(bytes, a == 8 ? r + 388 : r + 402 - static_cast<std::size_t>(a));
            expect_text(t, 70 - 7 * a, top + 4,
                        padded(std::u32string(U" ").append(from_utf8(std::to_string(value))), 6),
                        present ? palette(pc::kLightGreen) : palette(pc::kGrey), green);
        }

        const int source = i == 0 ? red : green;
        for (int row = top; row < top + 6; ++row)
            for (int k = 0; k < 3; ++k)
                expect_cell(t, kSourceCol + k, row, 0, -1, row < top + 3 ? source : green);
        expect_cell(t, kSourceCol + 1, top + 1, U'S', text, source);
        expect_cell(t, kSourceCol + 1, top + 4, U'C', text, green);
    }
    for (const auto& [soldier, slot, caption] : c.captions) {
        EXPECT_EQ(
            t.text_at_utf8(kSlotCol[static_cast<std::size_t>(slot)] + 1, panel_top(soldier) + 2, 4),
            caption)
            << soldier << "/" << slot;
    }
    const int light_red = palette(pc::kLightRed);
    expect_text(t, kMenueCol, kBottomRow, U"[--------- MENUE ---------]", light_red, red);
    expect_text(t, 29, kBottomRow, U"[-- 720.896 $ CASH --]", light_red, red);
    expect_text(t, kExplainCol, kBottomRow, U"[-------- EXPLAIN --------]", light_red, red);
    EXPECT_FALSE(t.contains("Choose a saved game"));
}

// The explain screen's top row, its "ok" button with the focus and its whole bottom row, where
// item lists 1 and 2 end.
bool explain_shown(const PtyTerminal& t) {
    const std::u32string list_bottom = U"└" + std::u32string(24, U'─') + U"┘";
    return t.text_at(0, 0, 80) == std::u32string(80, U'-') &&
           t.text_at(2, 48, 24) == U"►          ok          ◄" &&
           t.text_at(0, kBottomRow, 80) ==
               std::u32string(27, U' ') + list_bottom + list_bottom + U" ";
}

// A present soldier of DEMO.SAV as a save writes him, worked out by hand from the team that
// tools/ puts there: the name cut to six and capitalised, camouflage 255 or 0, health (written
// twice), the bytes from record offset 394 (100, then agility down to expert class) and every
// item slot as new, the pockets beyond the vest empty.
struct SavedSoldier {
    int soldier;
    const char* name;
    std::uint8_t camouflage;
    std::uint8_t health;
    std::array<std::uint8_t, 9> from_394;
    std::array<std::array<std::uint8_t, 12>, 12> slots;
};

// clang-format off
const SavedSoldier kDemoSaved[] = {
    {0, "Aldra ", 255, 95, {100, 80, 75, 70, 20, 35, 40, 82, 5},
     {{
          {4, 10, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},
          {2, 6, 100, 91, 1, 100, 0, 0, 0, 0, 0, 0},
          {37, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {39, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {42, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {45, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {53, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {28, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100},
          {73, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0},
          {56, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {64, 2, 100, 0, 0, 0, 0, 0, 100, 0, 0, 0},
          {85, 3, 100, 0, 0, 0, 0, 0, 100, 100, 0, 0}
     }}},
    {1, "Brisk ", 0, 150, {100, 65, 60, 50, 5, 5, 10, 120, 3},
     {{
          {11, 20, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},
          {15, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {35, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {43, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {46, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {50, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {61, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {65, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
     }}},
    {3, "Tamsin", 0, 88, {100, 60, 70, 85, 80, 50, 60, 90, 7},
     {{
          {9, 6, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},
          {16, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {36, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {40, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {47, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
     }}},
    {4, "\x90lin  ", 0, 77, {100, 50, 55, 60, 30, 90, 70, 45, 2},
     {{
          {19, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {8, 6, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {38, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {42, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {48, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {49, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {200, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {110, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {72, 2, 100, 0, 0, 0, 0, 0, 100, 0, 0, 0},
          {87, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {33, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0}
     }}},
    {5, "Orlo  ", 0, 100, {100, 99, 99, 99, 99, 99, 99, 99, 9},
     {{
          {13, 20, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {39, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {45, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {51, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {55, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {26, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100},
          {92, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
     }}},
    {7, "Kestra", 255, 60, {100, 85, 80, 45, 15, 65, 30, 70, 0},
     {{
          {7, 10, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},
          {14, 20, 100, 66, 1, 100, 0, 0, 0, 0, 0, 0},
          {35, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {40, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {43, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {47, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {52, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {60, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {29, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {80, 1, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {31, 99, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
     }}},
};
// clang-format on

// What saving DEMO.SAV's team makes of the file `target`; nothing when a byte to write lies
// beyond the target's end, so that the save writes nothing. Soldiers 2 and 6 are absent and
// keep their records; the cash bonus is off.
std::optional<Bytes> demo_team_saved_over(Bytes target) {
    for (const SavedSoldier& s : kDemoSaved) {
        const std::size_t r = record(s.soldier);
        if (r + 433 >= target.size()) return std::nullopt;  // the camouflage byte is the last
        for (std::size_t k = 0; k < 12; ++k)
            std::copy(s.slots[k].begin(), s.slots[k].end(),
                      target.begin() + static_cast<long>(r + 12 * k));
        std::copy(s.name, s.name + 6, target.begin() + static_cast<long>(r + 366));
        target[r + 387] = s.health;
        target[r + 388] = s.health;
        target[r + 389] = 0;
        std::copy(s.from_394.begin(), s.from_394.end(),
                  target.begin() + static_cast<long>(r + 394));
        target[r + 433] = s.camouflage;
    }
    return target;
}

// The message box shows centred, the bell rang once for it, Enter closes it and leaves the
// file screen as it was.
void expect_message_box_then_close(PtyTerminal& t, std::string_view text, int bells_before) {
    std::optional<MessageBoxSeen> box;
    ASSERT_TRUE(t.wait_until([&] { return (box = find_message_box(t, text)).has_value(); }))
        << text << "\n"
        << t.screen_dump();
    // Centred to within one cell: an odd width cannot stand exactly in the middle.
    const int width = static_cast<int>(from_utf8(text).size());
    EXPECT_LE(std::abs(2 * box->text.col + width - t.cols()), 2) << box->text.col;
    EXPECT_LE(std::abs(2 * box->button.col + 8 - t.cols()), 2) << box->button.col;
    EXPECT_LE(std::abs(box->text.row - t.rows() / 2), 3) << box->text.row;
    EXPECT_EQ(t.bell_count(), bells_before + 1);
    t.send(keys::kEnter);
    EXPECT_TRUE(t.wait_until([&] { return !t.contains(text) && file_screen_ready(t); }))
        << help_text_mismatch(t) << "\n"
        << t.screen_dump();
}

// DEMO.SAV, RIVER.SAV and SHORT.SAV.
std::vector<savegen::DemoSave> three_saves() {
    std::vector<savegen::DemoSave> saves;
    for (const SaveCase& c : save_cases()) saves.push_back(c.save);
    return saves;
}

Bytes file(const EditorRun& run, const std::string& name) {
    return to_bytes(run.dir.read_file(name));
}

class EditorScreenE2eTest : public StartedOnFileScreen {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(start(three_saves())); }
};

TEST_F(EditorScreenE2eTest, LoadShowsEveryPanelAndEachLaterLoadReplacesThem) {
    bool first = true;
    for (const SaveCase& c : save_cases()) {
        SCOPED_TRACE(c.save.file_name);
        if (!first) {
            ASSERT_NO_FATAL_FAILURE(click_menue(t));
        }
        first = false;
        ASSERT_NO_FATAL_FAILURE(load(t, c.save));
        expect_panels(t, c);
    }
}

TEST_F(EditorScreenE2eTest, ExplainShowsTheCardAndOkReturnsToTheUnchangedEditor) {
    ASSERT_NO_FATAL_FAILURE(load(t, savegen::demo_save()));
    const Snapshot editor = snapshot(t);
    const int green = palette(pc::kGreen);

    struct Close {
        const char* how;
        std::function<void()> act;
    };
    // Closed by a click first: that click stands between the two clicks on EXPLAIN, which would
    // otherwise come close enough to make a double click of the label.
    const std::vector<Close> closes = {
        {"click on ok", [&] { t.click(13, 48); }},
        {"Enter", [&] { t.send(keys::kEnter); }},
    };
    for (const Close& close : closes) {
        SCOPED_TRACE(close.how);
        t.click(kExplainCol + 10, kBottomRow);
        ASSERT_TRUE(t.wait_until([&] { return explain_shown(t); })) << t.screen_dump();
        expect_text(t, 0, 0, std::u32string(80, U'-'), palette(pc::kYellow), palette(pc::kRed));
        expect_cell(t, 0, 1, U' ', -1, green);
        // The sample panel, and the group markers on the empty line above each group's first
        // item.
        expect_text(t, 2, 4, U"left", palette(pc::kBlack), green);
        expect_text(t, 71, 4, U"nr.5", palette(pc::kBlack), green);
        expect_text(t, 34, 4, U"body", palette(pc::kBlack), green);
        struct Marker {
            int col;
            int row;
            std::u32string_view marker;
            std::u32string_view first_item;
        };
        for (const Marker& m :
             {Marker{2, 10, U"-----0", U"38er"}, Marker{28, 15, U"-----4", U"gasM"},
              Marker{54, 25, U"-----9", U"sile"}}) {
            expect_text(t, m.col, m.row, m.marker, palette(pc::kYellow), green);
            EXPECT_EQ(t.text_at(m.col, m.row + 1, 4), m.first_item) << to_utf8(m.marker);
        }
        // "ok" has the focus: bright between its markers.
        expect_text(t, 2, 48, U"►          ok          ◄", palette(pc::kBrightWhite), green);
        close.act();
        EXPECT_TRUE(t.wait_until([&] { return snapshot(t) == editor; }))
            << snapshot_diff(editor, snapshot(t), t.cols()) << t.screen_dump();
    }
}

// Loads DEMO.SAV, goes back with MENUE, selects a file and clicks SAVE: the file then holds
// exactly the loaded team's bytes, or, where a byte would lie beyond its end, is left alone
// with a message. No other file changes.
TEST(EditorScreenE2eSaveTest, SaveWritesTheLoadedTeamIntoTheSelectedFile) {
    const std::vector<SaveCase> cases = save_cases();
    for (std::size_t target = 0; target < cases.size(); ++target) {
        const std::string& target_name = cases[target].save.file_name;
        SCOPED_TRACE(target_name);
        EditorRun run;
        ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, three_saves()));
        PtyTerminal& t = run.term;
        const std::optional<Bytes> expected = demo_team_saved_over(cases[target].save.bytes);

        ASSERT_NO_FATAL_FAILURE(load(t, cases[0].save));
        ASSERT_NO_FATAL_FAILURE(click_menue(t));
        EXPECT_EQ(name_label(t), U"DEMO.SAV");
        t.click(2, file_list_row(t, from_utf8(target_name)).value_or(kFileTop));
        ASSERT_TRUE(t.wait_until([&] { return name_label(t) == from_utf8(target_name); }))
            << t.screen_dump();
        ASSERT_EQ(save_caption(t), kSaveCaptionDesign);
        const int bells = t.bell_count();
        t.click(9, kSaveCaptionRow);
        if (expected) {
            ASSERT_NE(*expected, cases[target].save.bytes) << "the save would change nothing";
            EXPECT_TRUE(t.wait_until([&] { return save_caption(t) == kSaveCaptionSave; }))
                << t.screen_dump();
            EXPECT_EQ(t.bell_count(), bells);
        } else {
            expect_message_box_then_close(t, "Can't Save datas!", bells);
            EXPECT_EQ(save_caption(t), kSaveCaptionBusy);
        }
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const savegen::DemoSave& save = cases[k].save;
            EXPECT_EQ(byte_diff(file(run, save.file_name),
                                k == target && expected ? *expected : save.bytes),
                      "")
                << save.file_name;
        }
    }
}

TEST_F(EditorScreenE2eTest, SaveBeforeAnyLoadShowsTheMessageAndChangesNothing) {
    const std::vector<SaveCase> cases = save_cases();
    for (const bool select : {false, true}) {
        SCOPED_TRACE(select ? "a file selected" : "no file selected");
        if (select) {
            t.click(2, file_list_row(t, U"DEMO.SAV").value_or(kFileTop));
            ASSERT_TRUE(t.wait_until([&] { return name_label(t) == U"DEMO.SAV"; }))
                << t.screen_dump();
        }
        const int bells = t.bell_count();
        t.click(9, kSaveCaptionRow);
        expect_message_box_then_close(t, "Can't Save datas!", bells);
        EXPECT_EQ(save_caption(t), kSaveCaptionDesign);
        for (const SaveCase& c : cases)
            EXPECT_EQ(byte_diff(file(run, c.save.file_name), c.save.bytes), "") << c.save.file_name;
    }
}

// Only regular files are listed; one that vanished after the list was drawn cannot be read,
// and the file screen stays usable.
TEST(EditorScreenE2eFilesTest, OnlyRegularFilesAreListedAndAVanishedFileCannotBeRead) {
    EditorRun run;
    const savegen::DemoSave demo = savegen::demo_save();
    ASSERT_EQ(::mkfifo((run.dir / "FIFO.SAV").c_str(), 0644), 0);
    std::filesystem::create_directory(run.dir / "DIR.SAV");
    ASSERT_NO_FATAL_FAILURE(start_on_file_screen(run, {demo, {"GONE.SAV", demo.bytes}}));
    PtyTerminal& t = run.term;
    EXPECT_EQ(file_list_names(t), (std::vector<std::u32string>{U"DEMO.SAV", U"GONE.SAV"}));
    EXPECT_TRUE(dir_list_shows(t, expected_dir_lines(run.canonical_dir(), {"DIR.SAV"})))
        << t.screen_dump();

    std::filesystem::remove(run.dir / "GONE.SAV");
    const int bells = t.bell_count();
    t.double_click(2, file_list_row(t, U"GONE.SAV").value_or(kFileTop));
    expect_message_box_then_close(t, "Can't read data!", bells);
    EXPECT_EQ(name_label(t), U"GONE.SAV");

    // Still usable: the file that is there loads.
    load(t, demo);
}

}  // namespace
}  // namespace ironmarch::e2e
