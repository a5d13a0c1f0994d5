// Which colours reach the terminal: the choice of mode from terminfo, COLORTERM, NO_COLOR
// and --colours; the exact bytes of each mode; the states that must stay apart without
// colours; erasing runs of blanks.
#include "terminal/colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "support/test_case.h"
#include "terminal/screen_writer.h"

namespace ironmarch::terminal {
namespace {

using forms::CellBuffer;
using forms::make_attr;

// Relative luminance as WCAG 2 defines it.
double luminance(Rgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// On 256 colours each PC colour is drawn by the entry of 16 to 255 nearest to it that keeps at
// least nine tenths of its contrast with black and with white.
TEST(ColoursTest, EachPcColourTakesTheNearestEntryThatKeepsItsContrast) {
    const auto keeps_contrast = [](Rgb entry, Rgb pc) {
        const double e = luminance(entry) + 0.05, p = luminance(pc) + 0.05;
        return e / 0.05 >= 0.9 * (p / 0.05) && 1.05 / e >= 0.9 * (1.05 / p);
    };
    const auto distance = [](Rgb a, Rgb b) {
        const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
        return dr * dr + dg * dg + db * db;
    };
    for (int pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE("PC colour " + std::to_string(pc));
        const Rgb want = pc_rgb(pc);
        int best = -1;
        for (int i = 16; i < 256; ++i) {
            if (!keeps_contrast(palette_rgb(i), want)) continue;
            if (best < 0 || distance(palette_rgb(i), want) < distance(palette_rgb(best), want))
                best = i;
        }
        EXPECT_EQ(palette_index(pc), best);
    }
    // Brown is the one colour whose plain nearest entry is too light.
    EXPECT_EQ(palette_index(6), 94);
}

TEST(ColoursTest, TheModeFollowsTheChoiceTheTerminalAndTheEnvironment) {
    constexpr auto kPc = ColourChoice::Pc;
    constexpr auto kTerminal = ColourChoice::Terminal;
    constexpr auto kOff = ColourChoice::None;
    constexpr auto kDirect = ColourMode::Direct;
    constexpr auto k256 = ColourMode::Palette256;
    constexpr auto k16 = ColourMode::Sixteen;
    constexpr auto k8 = ColourMode::Eight;
    constexpr auto kNone = ColourMode::None;
    using Env = std::map<std::string, std::string, std::less<>>;
    struct Case {
        const char* what;
        std::optional<ColourChoice> choice;
        int colours;  // terminfo's
        bool direct;  // terminfo's RGB or Tc
        Env env;
        ColourMode mode;
    };
    const Case cases[] = {
        {"xterm-256color", std::nullopt, 256, false, {}, k256},
        {"terminfo RGB or Tc", std::nullopt, 256, true, {}, kDirect},
        {"xterm-direct's count", kPc, 0x1000000, true, {}, kDirect},
        {"COLORTERM=truecolor", std::nullopt, 256, false, {{"COLORTERM", "truecolor"}}, kDirect},
        {"COLORTERM=24bit on 8 colours", kPc, 8, false, {{"COLORTERM", "24bit"}}, kDirect},
        {"another COLORTERM", std::nullopt, 256, false, {{"COLORTERM", "yes"}}, k256},
        {"another COLORTERM on 8", std::nullopt, 8, false, {{"COLORTERM", "yes"}}, k8},
        {"COLORTERM on a terminal without colours",
         std::nullopt,
         0,
         false,
         {{"COLORTERM", "truecolor"}},
         kNone},
        {"xterm: 8 colours", std::nullopt, 8, false, {{"TERM", "xterm"}}, k8},
        {"16 colours", std::nullopt, 16, false, {}, k16},
        {"vt100: none", std::nullopt, 0, false, {}, kNone},
        {"terminfo without colors (-1)", std::nullopt, -1, false, {}, kNone},
        // Terminals that name themselves: 256 colours or direct colour whatever TERM says.
        {"Debian's xterm", std::nullopt, 8, false, {{"XTERM_VERSION", "XTerm(379)"}}, k256},
        {"xterm on xterm-256color", std::nullopt, 256, false, {{"XTERM_VERSION", "x"}}, k256},
        {"VTE 0.70", std::nullopt, 8, false, {{"VTE_VERSION", "7002"}}, kDirect},
        {"VTE 0.36", std::nullopt, 16, false, {{"VTE_VERSION", "3600"}}, kDirect},
        {"VTE 0.34", std::nullopt, 8, false, {{"VTE_VERSION", "3405"}}, k256},
        {"VTE_VERSION not a number", std::nullopt, 8, false, {{"VTE_VERSION", "7x"}}, k256},
        {"VTE_VERSION empty", std::nullopt, 8, false, {{"VTE_VERSION", ""}}, k256},
        {"Konsole", std::nullopt, 8, false, {{"KONSOLE_VERSION", "230805"}}, kDirect},
        {"Windows Terminal", std::nullopt, 8, false, {{"WT_SESSION", "1c2d"}}, kDirect},
        {"iTerm2", std::nullopt, 8, false, {{"TERM_PROGRAM", "iTerm.app"}}, kDirect},
        {"WezTerm", std::nullopt, 8, false, {{"TERM_PROGRAM", "WezTerm"}}, kDirect},
        {"VS Code", std::nullopt, 16, false, {{"TERM_PROGRAM", "vscode"}}, kDirect},
        {"macOS Terminal", std::nullopt, 8, false, {{"TERM_PROGRAM", "Apple_Terminal"}}, k256},
        {"another TERM_PROGRAM", std::nullopt, 8, false, {{"TERM_PROGRAM", "tmux"}}, k8},
        {"xterm on a terminal without colours",
         std::nullopt,
         0,
         false,
         {{"TERM", "vt100"}, {"XTERM_VERSION", "x"}},
         kNone},
        // Inside tmux or screen the names are the outer terminal's.
        {"tmux in xterm", std::nullopt, 8, false, {{"TMUX", "/t,1,0"}, {"XTERM_VERSION", "x"}}, k8},
        {"screen in Konsole",
         std::nullopt,
         8,
         false,
         {{"STY", "1.pts"}, {"KONSOLE_VERSION", "1"}},
         k8},
        {"TERM=screen", std::nullopt, 8, false, {{"TERM", "screen"}, {"VTE_VERSION", "7002"}}, k8},
        {"TERM=tmux-256color",
         std::nullopt,
         256,
         false,
         {{"TERM", "tmux-256color"}, {"WT_SESSION", "1"}},
         k256},
        {"tmux still takes COLORTERM",
         std::nullopt,
         8,
         false,
         {{"TMUX", "/t"}, {"COLORTERM", "truecolor"}},
         kDirect},
        // The user's choice wins.
        {"--colours=terminal on 256", kTerminal, 256, true, {{"COLORTERM", "truecolor"}}, k16},
        {"--colours=terminal on 8", kTerminal, 8, false, {}, k8},
        {"--colours=terminal in xterm", kTerminal, 8, false, {{"XTERM_VERSION", "x"}}, k16},
        {"--colours=none", kOff, 256, true, {{"COLORTERM", "truecolor"}}, kNone},
        {"--colours=none in Konsole", kOff, 8, false, {{"KONSOLE_VERSION", "1"}}, kNone},
        {"NO_COLOR=1",
         std::nullopt,
         256,
         true,
         {{"COLORTERM", "truecolor"}, {"NO_COLOR", "1"}},
         kNone},
        {"NO_COLOR=1 in xterm",
         std::nullopt,
         8,
         false,
         {{"XTERM_VERSION", "x"}, {"NO_COLOR", "1"}},
         kNone},
        {"NO_COLOR empty: ignored", std::nullopt, 256, false, {{"NO_COLOR", ""}}, k256},
        {"NO_COLOR, but --colours=pc given", kPc, 256, false, {{"NO_COLOR", "1"}}, k256},
        {"NO_COLOR, but --colours=terminal", kTerminal, 16, false, {{"NO_COLOR", "1"}}, k16},
    };
    for (const Case& c : cases) {
        const ColourFacts facts{c.colours, c.direct, c.env};
        EXPECT_EQ(static_cast<int>(choose_colours(c.choice, facts)), static_cast<int>(c.mode))
            << c.what;
    }
}

const CursorState kHidden{std::nullopt, false, {}};

Capabilities caps(ColourMode colours) {
    Capabilities c;
    c.colours = colours;
    return c;
}

CellBuffer red_screen() {
    CellBuffer b;
    b.fill({0, 0, b.cols(), b.rows()}, U' ', make_attr(4, 0));
    return b;
}

std::string frame_bytes(const CellBuffer& wanted, const Capabilities& c) {
    const CellBuffer shown = red_screen();
    return write_frame(&shown, wanted, {0, 0}, std::nullopt, c, kHidden).bytes;
}

TEST(ColoursTest, EachModeSendsItsOwnBytes) {
    // Light red on red (the title), black on green (an item), dark grey on green (an absent
    // soldier's item), and a blank that needs only its background.
    CellBuffer wanted = red_screen();
    wanted.put(0, 0, U'a', make_attr(4, 12));
    wanted.put(1, 0, U'b', make_attr(2, 0));
    wanted.put(2, 0, U'c', make_attr(2, 8));
    wanted.put(3, 0, U' ', make_attr(2, 15));
    Capabilities no_dim = caps(ColourMode::None);
    no_dim.dim = false;
    const testing::TestCase<Capabilities, std::string> cases[] = {
        {"direct colour", caps(ColourMode::Direct),
         "\x1b[H\x1b[38;2;255;85;85;48;2;170;0;0ma\x1b[38;2;0;0;0;48;2;0;170;0mb"
         "\x1b[38;2;85;85;85mc "},
        {"256 colours", caps(ColourMode::Palette256),
         "\x1b[H\x1b[38;5;203;48;5;124ma\x1b[38;5;16;48;5;34mb\x1b[38;5;240mc "},
        // The terminal's own colours: light red on red as light grey on red, dark grey on
        // green as dark grey on black.
        {"16 colours", caps(ColourMode::Sixteen),
         "\x1b[H\x1b[37;41ma\x1b[30;42mb\x1b[90;40mc\x1b[97;42m "},
        {"8 colours: dark grey is bold black", caps(ColourMode::Eight),
         "\x1b[H\x1b[37;41ma\x1b[30;42mb\x1b[1;40mc\x1b[37;42m "},
        {"no colours (NO_COLOR): grey text dim", caps(ColourMode::None),
         "\x1b[H\x1b[7ma\x1b[mb\x1b[2mc "},
        {"no colours and no dim: grey text blinks", no_dim, "\x1b[H\x1b[7ma\x1b[mb\x1b[5mc "},
    };
    // The label, not the whole row: capabilities print as raw bytes.
    for (const auto& c : cases)
        EXPECT_EQ(frame_bytes(wanted, c.in), c.out)
            << c.label << ": " << ::testing::PrintToString(frame_bytes(wanted, c.in));
}

TEST(ColoursTest, WithoutColoursADisabledControlLooksUnlikeAnyOther) {
    // An absent soldier's panel: its frame, name and points in grey on green; its items in
    // grey on green or red.
    struct Pair {
        const char* what;
        std::uint8_t enabled, disabled;
    };
    const Pair pairs[] = {
        {"panel text", make_attr(2, 0), make_attr(2, 8)},
        {"kept item", make_attr(2, 0), make_attr(2, 8)},
        {"lost item", make_attr(4, 0), make_attr(4, 8)},
        {"name box", make_attr(0, 15), make_attr(0, 8)},
        {"the S button", make_attr(2, 0), make_attr(2, 8)},
    };
    for (const bool dim : {true, false}) {
        for (const Pair& p : pairs) {
            const Look disabled = look_of(p.disabled, ColourMode::None, dim);
            EXPECT_NE(look_of(p.enabled, ColourMode::None, dim), disabled) << p.what;
            // Neither dim nor blink marks anything else.
            for (int attr = 0; attr < 256; ++attr) {
                if ((attr & 15) == 8) continue;
                const Look other = look_of(static_cast<std::uint8_t>(attr), ColourMode::None, dim);
                EXPECT_FALSE(other.dim || other.blink) << attr;
            }
            EXPECT_TRUE(dim ? disabled.dim : disabled.blink) << p.what;
        }
    }
}

TEST(ColoursTest, RunsOfBlanksAreErasedWhereTheTerminalErasesInColour) {
    Capabilities c = caps(ColourMode::Sixteen);
    c.erase_characters = c.clear_to_eol = c.back_colour_erase = true;
    CellBuffer wanted = red_screen();
    wanted.fill({2, 1, 30, 1}, U' ', make_attr(2, 0));  // a run inside the row
    wanted.put(40, 1, U'x', make_attr(2, 0));
    wanted.fill({50, 2, 30, 1}, U' ', make_attr(1, 0));  // a run to the end of the row
    wanted.put(5, 3, U'y', make_attr(1, 0));
    EXPECT_EQ(frame_bytes(wanted, c),
              "\x1b[2;3H\x1b[30;42m\x1b[30X\x1b[38Cx\n\x1b[9C\x1b[44m\x1b[K\x1b[4;6Hy");
    // Without bce erased cells would lose their colour: blanks are written.
    c.back_colour_erase = false;
    EXPECT_EQ(frame_bytes(wanted, c).find("\x1b[30X"), std::string::npos);
    EXPECT_EQ(frame_bytes(wanted, c).find("\x1b[K"), std::string::npos);
    // On the terminal's default background no bce is needed (no colours).
    Capabilities mono = caps(ColourMode::None);
    mono.clear_to_eol = true;
    CellBuffer plain = red_screen();
    plain.fill({50, 2, 30, 1}, U' ', make_attr(2, 0));
    const CellBuffer shown = red_screen();
    EXPECT_EQ(write_frame(&shown, plain, {0, 0}, std::nullopt, mono, kHidden).bytes,
              "\x1b[3;51H\x1b[K");
}

TEST(ColoursTest, AFrameGoesOnWithTheAttributesTheLastOneLeft) {
    const Capabilities c = caps(ColourMode::Direct);
    const CellBuffer shown = red_screen();
    CellBuffer one = shown;
    one.put(0, 0, U'a', make_attr(2, 15));
    const ScreenUpdate first = write_frame(&shown, one, {0, 0}, std::nullopt, c, kHidden);
    EXPECT_EQ(first.bytes, "\x1b[H\x1b[38;2;255;255;255;48;2;0;170;0ma");
    EXPECT_EQ(first.after.pen, look_of(make_attr(2, 15), ColourMode::Direct));
    // The same look again: no colours sent; another background only: that colour alone.
    CellBuffer two = one;
    two.put(5, 0, U'b', make_attr(2, 15));
    two.put(9, 0, U'c', make_attr(4, 15));
    EXPECT_EQ(write_frame(&one, two, {0, 0}, std::nullopt, c, first.after).bytes,
              "\x1b[4Cb\x1b[3C\x1b[48;2;170;0;0mc");
    // On an unknown terminal the frame resets them first (the cursor still stands where it was).
    const std::string full = write_frame(nullptr, two, {0, 0}, std::nullopt, c, first.after).bytes;
    EXPECT_TRUE(full.starts_with("\x1b[m\x1b[2J\r\x1b[38;2;255;255;255;48;2;0;170;0ma"))
        << ::testing::PrintToString(full.substr(0, 60));
}

}  // namespace
}  // namespace ironmarch::terminal
