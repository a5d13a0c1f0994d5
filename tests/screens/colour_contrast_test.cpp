// The contrast of every text colour on its background that the screens draw, as each colour
// mode draws it: no pair may lose more than a tenth of the contrast it has on the PC.
#include <gtest/gtest.h>

#include <array>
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

// The terminal's own 16 colours by ANSI number as three common palettes draw them: xterm's
// defaults, the Linux console's, and the VGA's, whose table runs in the PC's order of colours
// (blue 1, red 4), so ANSI n is the VGA's colour of the PC number that ANSI n stands for.
using Palette = std::array<std::uint32_t, 16>;
constexpr Palette kXterm = {0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD,
                            0x00CDCD, 0xE5E5E5, 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00,
                            0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr Palette kLinuxConsole = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                   0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                   0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
constexpr Palette kVgaInPcOrder = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr std::array<int, 16> kPcOfAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
Palette vga_by_ansi() {
    Palette p{};
    for (std::size_t n = 0; n < 16; ++n) p[n] = kVgaInPcOrder[kPcOfAnsi[n]];
    return p;
}

Rgb rgb(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

// The colours a look shows: the 256-colour palette's, or the given palette's for the
// terminal's own, where bold text takes the bright colour (xterm's default, the console's).
struct Shown {
    Rgb fore, back;
};
Shown shown(const terminal::Look& look, const Palette* own) {
    const auto of = [&](const TermColour& c, bool bright) {
        if (c.kind == TermColour::Kind::Direct) return rgb(c.value);
        if (own == nullptr) return terminal::palette_rgb(static_cast<int>(c.value));
        return rgb((*own)[c.value | (bright ? 8 : 0)]);
    };
    return {of(look.fore, look.bold), of(look.back, false)};
}

double drawn_contrast(int fore, int back, ColourMode mode, const Palette* own = nullptr) {
    const Shown s = shown(terminal::look_of(forms::make_attr(back, fore), mode), own);
    return contrast(s.fore, s.back);
}

TEST(ColourContrastTest, NoPairTheScreensDrawLosesMoreThanATenthOfItsPcContrast) {
    // Every pair the screens draw, with its contrast on the PC and as 24-bit and 256 colours
    // draw it; the terminal's own 16 and 8 are in the next test.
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
        EXPECT_NEAR(contrast(terminal::pc_rgb(r.fore), terminal::pc_rgb(r.back)), r.pc, 0.005);
        EXPECT_NEAR(drawn_contrast(r.fore, r.back, ColourMode::Direct), r.direct, 0.005);
        EXPECT_NEAR(drawn_contrast(r.fore, r.back, ColourMode::Palette256), r.palette, 0.005);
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

// In the terminal's own 16 and 8 colours, as xterm's, the Linux console's and the VGA's
// palettes draw them. The Linux console's palette is the VGA's, so one column stands for both.
// The pairs the PC drew as one hue on itself keep at least the PC's contrast.
TEST(ColourContrastTest, TheTerminalsOwnColoursKeepOneHuePairsApart) {
    struct Row {
        int fore, back;
        double pc, xterm16, console16, xterm8, console8;
        bool one_hue;
    };
    const Row table[] = {
        {0, 2, 6.75, 9.73, 6.75, 9.73, 6.75, false},
        {0, 4, 2.71, 3.60, 2.71, 3.60, 2.71, false},
        {0, 5, 3.29, 4.48, 3.29, 4.48, 3.29, false},
        {0, 6, 4.01, 12.33, 4.01, 12.33, 4.01, false},
        {0, 7, 9.04, 16.67, 9.04, 16.67, 9.04, false},
        {0, 10, 15.82, 15.30, 15.82, 16.67, 9.04, false},
        {0, 12, 6.68, 5.25, 6.68, 16.67, 9.04, false},
        {2, 0, 6.75, 9.73, 6.75, 9.73, 6.75, false},
        {4, 14, 7.27, 5.44, 7.27, 4.64, 3.34, false},
        {4, 0, 2.71, 3.60, 2.71, 3.60, 2.71, false},
        {8, 2, 2.40, 5.24, 2.82, 5.24, 2.82, true},
        {8, 10, 5.62, 2.92, 5.62, 3.18, 3.21, false},
        {10, 0, 15.82, 15.30, 15.82, 15.30, 15.82, false},
        {10, 2, 2.34, 15.30, 15.82, 15.30, 15.82, true},
        {12, 4, 2.47, 4.64, 3.34, 4.64, 3.34, true},
        {14, 2, 2.92, 2.01, 2.92, 2.01, 2.92, false},
        {14, 4, 7.27, 5.44, 7.27, 5.44, 7.27, false},
        {15, 0, 21.00, 21.00, 21.00, 21.00, 21.00, false},
        {15, 2, 3.11, 2.16, 3.11, 2.16, 3.11, false},
        {15, 4, 7.75, 5.84, 7.75, 5.84, 7.75, false},
        {15, 5, 6.38, 4.69, 6.38, 4.69, 6.38, false},
        {15, 6, 5.24, 1.70, 5.24, 1.70, 5.24, false},
    };
    const Palette vga = vga_by_ansi();
    for (const Row& r : table) {
        SCOPED_TRACE(std::to_string(r.fore) + " on " + std::to_string(r.back));
        const auto check = [&](ColourMode mode, double xterm, double console) {
            EXPECT_NEAR(drawn_contrast(r.fore, r.back, mode, &kXterm), xterm, 0.005);
            EXPECT_NEAR(drawn_contrast(r.fore, r.back, mode, &kLinuxConsole), console, 0.005);
            EXPECT_NEAR(drawn_contrast(r.fore, r.back, mode, &vga), console, 0.005);
            if (!r.one_hue) return;
            EXPECT_GE(xterm, r.pc);
            EXPECT_GE(console, r.pc);
        };
        check(ColourMode::Sixteen, r.xterm16, r.console16);
        check(ColourMode::Eight, r.xterm8, r.console8);
    }
}

// The camouflage strip sits between two buttons of its panel: in each state, on a present and
// an absent soldier's panel, its ground differs from the panel's and from the other state's.
TEST(ColourContrastTest, TheCamouflageStripShowsInEveryMode) {
    struct Panel {
        const char* what;
        int panel_fore, strip_fore;
    };
    const Panel panels[] = {{"present", 0, 0}, {"absent", 8, 8}};
    const Palette vga = vga_by_ansi();
    const Palette* palettes[] = {nullptr, &kXterm, &kLinuxConsole, &vga};
    for (const ColourMode mode :
         {ColourMode::Direct, ColourMode::Palette256, ColourMode::Sixteen, ColourMode::Eight}) {
        for (const Palette* own : palettes) {
            const bool own_mode = mode == ColourMode::Sixteen || mode == ColourMode::Eight;
            if (own_mode != (own != nullptr)) continue;
            for (const Panel& p : panels) {
                SCOPED_TRACE(std::string(p.what) + ", mode " +
                             std::to_string(static_cast<int>(mode)));
                const auto ground = [&](int fore, int back) {
                    return shown(terminal::look_of(forms::make_attr(back, fore), mode), own).back;
                };
                const Rgb panel = ground(p.panel_fore, 2);
                const Rgb off = ground(p.strip_fore, 10);
                const Rgb on = ground(p.strip_fore, 4);
                EXPECT_NE(off, panel);
                EXPECT_NE(on, panel);
                EXPECT_NE(on, off);
            }
        }
    }
}

}  // namespace
}  // namespace ironmarch::screens
