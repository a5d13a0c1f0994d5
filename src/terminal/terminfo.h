// What the terminal can do, from its terminfo description: colours, key strings, the mouse
// report it sends, the strings of the alternate screen and the cursor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/input_decoder.h"
#include "terminal/mouse_report.h"
#include "terminal/screen_writer.h"

namespace ironmarch::terminal {

struct TerminalDescription {
    std::string name;
    int colours = 0;             // terminfo's colors: 0 where the terminal has none
    bool direct_colour = false;  // terminfo's RGB or Tc: 24-bit colour
    bool dim = false;
    bool erase_characters = false;   // ech
    bool clear_to_eol = false;       // el
    bool back_colour_erase = false;  // bce
    std::vector<KeyString> keys;
    // The mouse report the terminal sends; nullopt for a terminal without a mouse.
    std::optional<MouseProtocol> mouse;
    std::string enter_screen;  // the alternate screen, empty where there is none
    std::string leave_screen;
    std::string hide_cursor;  // empty where the cursor cannot be hidden
    std::string show_cursor;
    std::string bell_string;
};

// The description of the terminal named by TERM, for the terminal on fd. Throws
// std::runtime_error with a message for the user when TERM names no known terminal or one
// that cannot address the cursor (dumb and hard-copy terminals).
TerminalDescription load_description(int fd);

}  // namespace ironmarch::terminal
