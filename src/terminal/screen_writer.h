// The bytes that make a terminal show a screen: the cheapest cursor moves, colours and
// characters for the cells that differ from what it shows.
//
// Pure: the cells shown, the cells wanted, the cursor and what the terminal can do go in,
// one string comes out. Between frames the terminal's attributes are its defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/cell.h"

namespace ironmarch::terminal {

enum class ColourMode { None, Eight, Sixteen };

// How a PC attribute is drawn: ANSI colour numbers (-1 for the terminal's default) and
// attributes.
struct Look {
    int fore = -1;
    int back = -1;
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

// The look of a PC attribute. With 16 colours the colours themselves; with 8 the dark colour
// of the same hue, bold for a bright foreground; without colours attributes that keep every
// state the screens show by colour apart: reverse for red, underline for brown, both for
// magenta, plain for the others, bold for yellow and white text.
Look look_of(std::uint8_t attr, ColourMode colours);

struct Capabilities {
    ColourMode colours = ColourMode::Sixteen;
    bool utf8 = true;
    int cols = forms::kScreenCols;  // the terminal's size
    int rows = forms::kScreenRows;
    // Empty where the terminal cannot hide its cursor.
    std::string hide_cursor = "\x1b[?25l";
    std::string show_cursor = "\x1b[?25h";
};

struct Place {
    int col = 0;
    int row = 0;
    bool operator==(const Place&) const = default;
};

// What the terminal shows beside its cells: where its cursor stands (nullopt: unknown) and
// whether the cursor is visible.
struct CursorState {
    std::optional<Place> at;
    bool visible = true;
    bool operator==(const CursorState&) const = default;
};

// The bytes that turn one screen into the next, and the cursor they leave behind.
struct ScreenUpdate {
    std::string bytes;
    CursorState after;
};

// A frame that turns shown into wanted. shown nullptr: the terminal's contents are unknown,
// so the frame clears it and writes every cell. origin: where the screen's top left cell lies
// in the terminal. cursor: where it is to show, in screen cells; nullopt hides it.
ScreenUpdate write_frame(const forms::CellBuffer* shown, const forms::CellBuffer& wanted,
                         Place origin, std::optional<Place> cursor, const Capabilities& caps,
                         const CursorState& before);

// The bytes of one character as the terminal receives it (placeholders for characters it
// must not be sent), appended to out.
void append_glyph(std::string& out, char32_t ch, bool utf8);

}  // namespace ironmarch::terminal
