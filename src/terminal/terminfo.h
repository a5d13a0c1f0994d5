// What the terminal can do, from its terminfo description: colours, key strings, the mouse
// report it sends, the strings of the alternate screen and the cursor.
//
// The bottom of the terminal layer: the decoder, the writer and the session build on these
// facts, and this header knows none of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/event.h"

namespace ironmarch::terminal {

// A key string from the terminal description and the key it stands for.
struct KeyString {
    std::string bytes;
    forms::KeyEvent key;
};

// The mouse reports of xterm-like terminals.
enum class MouseProtocol {
    Sgr,  // ESC [ <  button ; column ; row  then M for a press or m for a release
    X10,  // ESC [ M  then three bytes: button + 32, column + 33, row + 33
};

// What the screen writer may use beyond moving the cursor and setting colours. The
// defaults are those of an ANSI terminal; a description read from terminfo sets each.
struct TerminalDrawing {
    bool dim = true;  // the terminal can draw dim text
    // Erasing: erase-characters (CSI n X) and clear to the end of the line (CSI K) where the
    // terminal has them, and whether erased cells take the current background (bce).
    bool erase_characters = false;
    bool clear_to_eol = false;
    bool back_colour_erase = false;
    // Empty where the terminal cannot hide its cursor.
    std::string hide_cursor = "\x1b[?25l";
    std::string show_cursor = "\x1b[?25h";
};

struct TerminalDescription {
    std::string name;
    int colours = 0;             // terminfo's colors: 0 where the terminal has none
    bool direct_colour = false;  // terminfo's RGB or Tc: 24-bit colour
    TerminalDrawing drawing;
    std::vector<KeyString> keys;
    // The mouse report the terminal sends; nullopt for a terminal without a mouse.
    std::optional<MouseProtocol> mouse;
    std::string enter_screen;  // the alternate screen, empty where there is none
    std::string leave_screen;
    std::string bell_string;
};

// The description of the terminal named by TERM, for the terminal on fd. Throws
// std::runtime_error with a message for the user when TERM names no known terminal or one
// that cannot address the cursor (dumb and hard-copy terminals).
TerminalDescription load_description(int fd);

}  // namespace ironmarch::terminal
