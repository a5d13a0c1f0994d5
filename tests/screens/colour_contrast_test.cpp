// The contrast of every text colour on its background that the screens draw, as each colour
// mode draws it: no pair may lose more than a tenth of the contrast it has on the PC.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "screen_harness.h"
#include "team_file.h"
#include "terminal/colours.h"

namespace ironmarch::screens {
namespace {

using terminal::ColourMode;
using terminal::Rgb;
using terminal::TermColour;
using testing::ScreenHarness;
using testing::TempTree;

// (text colour, background) of every cell that shows a character.
using Pairs = std::set<std::pair<int, int>>;

void add_pairs(const forms::CellBuffer& screen, Pairs& pairs) {
    for (int row = 0; row < screen.rows(); ++row)
        for (int col = 0; col < screen.cols(); ++col) {
            const forms::Cell& c = screen.at(col, row);
            if (c.ch != U' ') pairs.insert({c.fore(), c.back()});
        }
}

// Every screen with the focus on each of its controls in turn (Tab, and the arrows for the
// labels), so that focused and unfocused looks are both seen; the editor screen in each copy
// mode.
Pairs pairs_the_screens_draw() {
    TempTree tree;
    tree.dir("start");
    testing::write_bytes(tree.path("start/TEAM.SAV"), testing::team_file());
    ScreenHarness s{tree};
    Pairs pairs;
    const auto tab_round = [&] {
        for (int i = 0; i < 160; ++i) {
            add_pairs(s.backend.last, pairs);
            s.key(forms::Key::Tab);
        }
    };
    tab_round();
    s.click_file("TEAM.SAV");
    tab_round();
    // The drive list open, and a message box.
    s.click(s.program.file.drive_list);
    add_pairs(s.backend.last, pairs);
    s.key(forms::Key::Down);
    add_pairs(s.backend.last, pairs);
    s.key(forms::Key::Escape);
    s.backend.on_wait = [&] {
        add_pairs(s.backend.last, pairs);
        s.queued.key(forms::Key::Enter);
        s.backend.on_wait = nullptr;
    };
    s.kit.message_box(U"Can't read data!");
    s.double_click_file("TEAM.SAV");
    EditorScreen& e = s.program.editor;
    s.click(*e.cash_field);
    s.click(*e.camouflage_fields[0]);
    for (int mode = 0; mode < 4; ++mode) {
        tab_round();
        s.click(*e.source_buttons[1]);
    }
    // The labels take the focus from the arrows only: each control that takes it in turn.
    for (const auto& control : e.form.controls()) {
        if (!control->active() || !control->takes_keyboard_focus()) continue;
        s.kit.set_focus(*control);
        s.kit.present();
        add_pairs(s.backend.last, pairs);
    }
    s.click(*e.explain_field);
    tab_round();
    return pairs;
}

// Relative luminance and contrast ratio as WCAG 2 defines them.
double luminance(Rgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb rgb_of(const TermColour& c) {
    if (c.kind == TermColour::Kind::Direct)
        return {static_cast<std::uint8_t>(c.value >> 16), static_cast<std::uint8_t>(c.value >> 8),
                static_cast<std::uint8_t>(c.value)};
    return terminal::palette_rgb(static_cast<int>(c.value));
}

TEST(ColourContrastTest, NoPairTheScreensDrawLosesMoreThanATenthOfItsPcContrast) {
    // Every pair the screens draw, with its contrast on the PC and as 24-bit and 256 colours
    // draw it (the terminal's own 16 and 8 colours are as its theme makes them).
    struct Row {
        int fore, back;
        const char* where;
        double pc, direct, palette;
    };
    const Row table[] = {
        {0, 2, "items, points, the panels", 6.75, 6.75, 7.13},
        {0, 4, "the file screen, a lost pocket, S for items and points", 2.71, 2.71, 2.82},
        {0, 5, "S for items only", 3.29, 3.29, 3.44},
        {0, 6, "S for points only", 4.01, 4.01, 3.67},
        {0, 7, "a message box, the open drive list", 9.04, 9.04, 8.83},
        {0, 10, "the camouflage field off, a focused point", 15.82, 15.82, 15.96},
        {0, 12, "a focused MENUE, CASH off or EXPLAIN", 6.68, 6.68, 7.05},
        {2, 0, "a focused \"Name:\"", 6.75, 6.75, 7.13},
        {4, 14, "a focused CASH on", 7.27, 7.27, 6.99},
        {4, 0, "the selected line of a list", 2.71, 2.71, 2.82},
        {8, 2, "an absent soldier's panel", 2.40, 2.40, 2.42},
        {8, 10, "an absent soldier's camouflage field", 5.62, 5.62, 5.41},
        {10, 0, "a focused camouflage field off", 15.82, 15.82, 15.96},
        {10, 2, "the points", 2.34, 2.34, 2.24},
        {12, 4, "the title, MENUE, CASH off, EXPLAIN", 2.47, 2.47, 2.50},
        {14, 2, "the explain screen's lists", 2.92, 2.92, 2.77},
        {14, 4, "the day line, the help text, CASH on", 7.27, 7.27, 6.99},
        {15, 0, "focus in a list, a message box's button", 21.00, 21.00, 21.00},
        {15, 2, "a focused button on a panel", 3.11, 3.11, 2.94},
        {15, 4, "a focused button on red", 7.75, 7.75, 7.44},
        {15, 5, "a focused S for items only", 6.38, 6.38, 6.10},
        {15, 6, "a focused S for points only", 5.24, 5.24, 5.73},
    };
    Pairs listed;
    for (const Row& r : table) {
        SCOPED_TRACE(r.where);
        listed.insert({r.fore, r.back});
        const auto drawn = [&](ColourMode mode) {
            const terminal::Look look = terminal::look_of(forms::make_attr(r.back, r.fore), mode);
            return contrast(rgb_of(look.fore), rgb_of(look.back));
        };
        EXPECT_NEAR(contrast(terminal::pc_rgb(r.fore), terminal::pc_rgb(r.back)), r.pc, 0.005);
        EXPECT_NEAR(drawn(ColourMode::Direct), r.direct, 0.005);
        EXPECT_NEAR(drawn(ColourMode::Palette256), r.palette, 0.005);
        EXPECT_GE(r.direct, 0.9 * r.pc);
        EXPECT_GE(r.palette, 0.9 * r.pc);
    }
    // The table holds what the screens draw, no more and no less.
    const Pairs drawn = pairs_the_screens_draw();
    for (const auto& [fore, back] : drawn)
        EXPECT_TRUE(listed.count({fore, back})) << fore << " on " << back << " is not listed";
    for (const auto& [fore, back] : listed)
        EXPECT_TRUE(drawn.count({fore, back})) << fore << " on " << back << " is not drawn";
}

}  // namespace
}  // namespace ironmarch::screens
