// How the PC's sixteen text colours reach a terminal: which colours the terminal is sent
// (its 24-bit colour, its fixed 256-colour palette, its own 16 or 8 colours, or none), and
// the look of every PC attribute in each of those modes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ironmarch::terminal {

enum class ColourMode { None, Eight, Sixteen, Palette256, Direct };

// What the user asked for: the PC's own colours (the default), the terminal's 16 colours as
// its theme draws them, or no colours at all.
enum class ColourChoice { Pc, Terminal, None };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The fixed RGB value of a PC colour (0 to 15).
Rgb pc_rgb(int pc_colour);

// The RGB value of an entry of the xterm 256-colour palette, 16 to 255: the 6 x 6 x 6 cube,
// then the grey ramp.
Rgb palette_rgb(int index);

// The entry of 16 to 255 that draws a PC colour: never one of 0 to 15, which themes change.
int palette_index(int pc_colour);

// A colour as the terminal is sent it.
struct TermColour {
    enum class Kind : std::uint8_t { Default, Index, Direct };
    Kind kind = Kind::Default;
    std::uint32_t value = 0;  // the palette index (0 to 255), or 0xRRGGBB

    static TermColour index(int i) { return {Kind::Index, static_cast<std::uint32_t>(i)}; }
    static TermColour direct(Rgb c) {
        return {Kind::Direct, std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b};
    }
    bool is_default() const { return kind == Kind::Default; }
    bool operator==(const TermColour&) const = default;
};

// How a PC attribute is drawn: colours and attributes.
struct Look {
    TermColour fore;
    TermColour back;
    bool bold = false;
    bool dim = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

// The look of a PC attribute. Direct colour sends the PC's RGB values, 256 colours their
// palette entries; with 16 colours the terminal's own, with 8 the dark colour of the same
// hue, bold for a bright foreground, light grey for a bright background. In the terminal's
// own 16 and 8, the pairs the PC drew as one hue on itself (light red on red, light green
// and dark grey on green) are drawn apart, at least as legible as on the PC in xterm's,
// the Linux console's and the VGA palette. Without colours attributes keep every state the screens
// show by colour apart: reverse for red, underline for brown, both for magenta, plain for
// the others, bold for yellow and white text, and grey text (a disabled control) dim, or
// blinking on a terminal that cannot dim (has_dim false).
Look look_of(std::uint8_t attr, ColourMode mode, bool has_dim = true);

// The environment variables that tell the colour choice about the terminal: COLORTERM and
// NO_COLOR, TERM, the variables terminals set to name themselves, and those of the terminal
// multiplexers, inside which the others describe the terminal outside.
inline constexpr std::array<const char*, 10> kColourVariables = {
    "COLORTERM",   "NO_COLOR",        "TERM",       "TERM_PROGRAM", "XTERM_VERSION",
    "VTE_VERSION", "KONSOLE_VERSION", "WT_SESSION", "TMUX",         "STY",
};

// What the terminal can show, from its terminfo description and the environment.
struct ColourFacts {
    int terminfo_colours = 0;      // terminfo's colors, 0 where it has none
    bool terminfo_direct = false;  // terminfo's RGB or Tc
    // Those of kColourVariables that are set, by name.
    std::map<std::string, std::string, std::less<>> env;
};

// The colour mode for the user's choice (nullopt: none given) on a terminal. The PC's
// colours go out as direct colour where the terminal takes it, as palette entries where it
// draws 256 colours, else as the terminal's 16 or 8. A terminal takes direct colour where
// terminfo says so (RGB or Tc), where COLORTERM says truecolor or 24bit, or where the
// environment names a terminal known to take it; it draws 256 colours where terminfo says
// so or the environment names a terminal known to draw them, whatever the colour count of
// TERM's description, as long as that description has colours at all. NO_COLOR set and not
// empty means no colours unless the choice is given.
ColourMode choose_colours(std::optional<ColourChoice> choice, const ColourFacts& facts);

}  // namespace ironmarch::terminal
