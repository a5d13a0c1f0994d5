// The bytes that make a terminal show a screen: the cheapest cursor moves, colours and
// characters for the cells that differ from what it shows.
//
// Pure: the cells shown, the cells wanted, the cursor and what the terminal can do go in,
// one string comes out. Between frames the terminal keeps the attributes the last frame
// left; a frame on an unknown terminal resets them first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/backend.h"
#include "forms/cell.h"
#include "terminal/colours.h"
#include "terminal/terminfo.h"

namespace ironmarch::terminal {

// What a frame may use: the drawing of the terminal's description, the colours chosen for
// it, whether the locale is UTF-8, and the terminal's size.
struct Capabilities : TerminalDrawing {
    ColourMode colours = ColourMode::Sixteen;
    bool utf8 = true;
    int cols = forms::kScreenCols;  // the terminal's size
    int rows = forms::kScreenRows;
};

// What the terminal shows beside its cells: where its cursor stands (nullopt: unknown),
// whether the cursor is visible, and the attributes it writes with (kept from one frame to
// the next, so that a frame sends only the colours that change).
struct CursorState {
    std::optional<forms::CursorPos> at;
    bool visible = true;
    Look pen;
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
                         forms::CursorPos origin, std::optional<forms::CursorPos> cursor,
                         const Capabilities& caps, const CursorState& before);

// The bytes of one character as the terminal receives it (placeholders for characters it
// must not be sent), appended to out.
void append_glyph(std::string& out, char32_t ch, bool utf8);

}  // namespace ironmarch::terminal
