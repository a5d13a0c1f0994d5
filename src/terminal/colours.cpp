#include "terminal/colours.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "forms/cell.h"
#include "terminal/glyph.h"

namespace ironmarch::terminal {
namespace {

// PC colour numbers by name, for the looks without colours.
constexpr int kPcRed = 4;
constexpr int kPcMagenta = 5;
constexpr int kPcBrown = 6;
constexpr int kPcDarkGrey = 8;
constexpr int kPcYellow = 14;
constexpr int kPcWhite = 15;
constexpr int kAnsiLightGrey = 7;

constexpr std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The levels of the 256-colour palette's cube, per channel.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeStart = 16;
constexpr int kGreyStart = 232;

// For each PC colour the entry of 16 to 255 nearest to it by RGB distance among those that
// keep at least nine tenths of its contrast with black and with white, so that text on it,
// and it as text, reads as well as on the PC. Brown's nearest, 130 (175,95,0), is too light
// for white text; 94 (135,95,0) is the next. A table, not worked out at start-up: that would
// take the maths library for one power function.
constexpr std::array<int, 16> kPaletteEntries = {16,  19, 34, 37, 124, 127, 94,  248,
                                                 240, 63, 83, 87, 203, 207, 227, 231};

// In the terminal's own colours a pair the PC drew as one hue on itself, light on dark, is
// drawn apart: xterm's default red and green are lighter than the PC's, so light red on red
// falls to 1.46 : 1 and light green on green to 1.57 : 1, where the PC has 2.47 and 2.34.
// Light grey reads on either red; on xterm's light green only dark text does, or a black
// ground, which keeps the points' look of light on dark, and an absent soldier's panel grey.
struct OwnPair {
    int fore, back;        // as the screens draw it
    int to_fore, to_back;  // as the terminal's own colours draw it
};
constexpr std::array<OwnPair, 3> kOwnPairs = {{
    {12, 4, 7, 4},   // the title, MENUE, CASH off, EXPLAIN: light grey on red
    {10, 2, 10, 0},  // the points: light green on black
    {8, 2, 8, 0},    // an absent soldier's panel: dark grey on black
}};

forms::Cell own_colours(const forms::Cell& cell) {
    for (const OwnPair& p : kOwnPairs)
        if (cell.fore() == p.fore && cell.back() == p.back)
            return {cell.ch, forms::make_attr(p.to_back, p.to_fore)};
    return cell;
}

// The ANSI number of a PC background in 8 colours: its dark hue, but light grey for a
// bright one, so that a bright ground on its own dark hue stays apart from it (a focused
// point on the green panel, the camouflage strip off, a focused MENUE on the red screen).
int eight_colour_back(int pc_colour) {
    return pc_colour > kPcDarkGrey ? kAnsiLightGrey : pc_to_ansi(pc_colour) & 7;
}

Look coloured(const forms::Cell& pc_cell, ColourMode mode) {
    const forms::Cell cell =
        mode == ColourMode::Sixteen || mode == ColourMode::Eight ? own_colours(pc_cell) : pc_cell;
    Look look;
    switch (mode) {
        case ColourMode::Direct:
            look.fore = TermColour::direct(pc_rgb(cell.fore()));
            look.back = TermColour::direct(pc_rgb(cell.back()));
            break;
        case ColourMode::Palette256:
            look.fore = TermColour::index(palette_index(cell.fore()));
            look.back = TermColour::index(palette_index(cell.back()));
            break;
        case ColourMode::Sixteen:
            look.fore = TermColour::index(pc_to_ansi(cell.fore()));
            look.back = TermColour::index(pc_to_ansi(cell.back()));
            break;
        case ColourMode::Eight:
            // The dark colour of the same hue for text, bold for a bright one.
            look.fore = TermColour::index(pc_to_ansi(cell.fore()) & 7);
            look.back = TermColour::index(eight_colour_back(cell.back()));
            look.bold = cell.fore() >= 8;
            break;
        case ColourMode::None:
            break;
    }
    return look;
}

// What a terminal draws beyond its own colours, in rising order.
enum class Claim { Own, Palette256, Direct };

std::optional<std::string_view> variable(const ColourFacts& facts, std::string_view name) {
    const auto it = facts.env.find(name);
    if (it == facts.env.end()) return std::nullopt;
    return it->second;
}

Claim terminfo_claim(const ColourFacts& facts) {
    const auto colorterm = variable(facts, "COLORTERM");
    if (facts.terminfo_direct || colorterm == "truecolor" || colorterm == "24bit")
        return Claim::Direct;
    return facts.terminfo_colours >= 256 ? Claim::Palette256 : Claim::Own;
}

// VTE takes direct colour from version 0.36 on (VTE_VERSION 3600).
Claim vte_claim(std::string_view version) {
    int number = 0;
    const auto [end, error] =
        std::from_chars(version.data(), version.data() + version.size(), number);
    const bool known = error == std::errc{} && end == version.data() + version.size();
    return known && number >= 3600 ? Claim::Direct : Claim::Palette256;
}

// What the variables that terminals set to name themselves say. Inside tmux or screen they
// name the terminal outside, whose colours the multiplexer may not pass on: they count for
// nothing there.
Claim environment_claim(const ColourFacts& facts) {
    const std::string_view term = variable(facts, "TERM").value_or("");
    if (variable(facts, "TMUX") || variable(facts, "STY") || term.starts_with("screen") ||
        term.starts_with("tmux"))
        return Claim::Own;
    if (const auto vte = variable(facts, "VTE_VERSION")) return vte_claim(*vte);
    if (variable(facts, "KONSOLE_VERSION") || variable(facts, "WT_SESSION")) return Claim::Direct;
    const std::string_view program = variable(facts, "TERM_PROGRAM").value_or("");
    if (program == "iTerm.app" || program == "WezTerm" || program == "vscode") return Claim::Direct;
    // xterm takes direct colour only where it was built to; Terminal.app draws 256.
    if (program == "Apple_Terminal" || variable(facts, "XTERM_VERSION")) return Claim::Palette256;
    return Claim::Own;
}

}  // namespace

Rgb pc_rgb(int pc_colour) {
    const std::uint32_t v = kPcPalette[static_cast<std::size_t>(pc_colour & 0x0F)];
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

Rgb palette_rgb(int index) {
    if (index >= kGreyStart) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - kGreyStart));
        return {grey, grey, grey};
    }
    const int i = index - kCubeStart;
    const auto level = [](int n) { return static_cast<std::uint8_t>(kCubeLevels[n]); };
    return {level(i / 36), level(i / 6 % 6), level(i % 6)};
}

int palette_index(int pc_colour) {
    return kPaletteEntries[static_cast<std::size_t>(pc_colour & 0x0F)];
}

Look look_of(std::uint8_t attr, ColourMode mode, bool has_dim) {
    const forms::Cell cell{U' ', attr};
    if (mode != ColourMode::None) return coloured(cell, mode);
    // Without colours. The states the screens show by background colour stay apart: a lost
    // pocket (red on a green panel), camouflage (red against light green), the copy source
    // and its three modes (green, red, magenta, brown), the selected line of a list (black
    // on red), a message box (light grey) over a red screen. Bright backgrounds look like
    // their dark hue.
    Look look;
    switch (cell.back() & 7) {
        case kPcRed:
            look.reverse = true;
            break;
        case kPcMagenta:
            look.reverse = true;
            look.underline = true;
            break;
        case kPcBrown:
            look.underline = true;
            break;
        default:  // black, blue, green, cyan, light grey
            break;
    }
    // Yellow and white text stand out from the rest: the cash flag, the focused button.
    look.bold = cell.fore() == kPcYellow || cell.fore() == kPcWhite;
    // Grey text is a control that does not react, an absent soldier's panel: dim, or where
    // the terminal cannot dim, blinking, which nothing else uses.
    if (cell.fore() == kPcDarkGrey) (has_dim ? look.dim : look.blink) = true;
    return look;
}

ColourMode choose_colours(std::optional<ColourChoice> choice, const ColourFacts& facts) {
    const auto no_color = variable(facts, "NO_COLOR");
    if (!choice) choice = no_color && !no_color->empty() ? ColourChoice::None : ColourChoice::Pc;
    if (*choice == ColourChoice::None || facts.terminfo_colours < 8) return ColourMode::None;
    const Claim claim = std::max(terminfo_claim(facts), environment_claim(facts));
    if (*choice == ColourChoice::Pc) {
        if (claim == Claim::Direct) return ColourMode::Direct;
        if (claim == Claim::Palette256) return ColourMode::Palette256;
    }
    // A terminal that draws 256 colours draws its own 16 too.
    return claim != Claim::Own || facts.terminfo_colours >= 16 ? ColourMode::Sixteen
                                                               : ColourMode::Eight;
}

}  // namespace ironmarch::terminal
