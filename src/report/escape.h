// Text from a saved game or a file name made safe to print: whatever its bytes, the result
// holds no control character and nothing a terminal could take for an escape sequence.
#pragma once

#include <string>
#include <string_view>

namespace ironmarch::report {

// What the output may hold besides printable ASCII.
enum class Charset {
    Utf8,   // characters a terminal draws one cell wide, as UTF-8
    Ascii,  // nothing else
};

// The characters of a saved game's text. Printable ASCII stays, a backslash doubles, and every
// other character becomes \uXXXX, except, in UTF-8, the visible characters of the PC character
// set (accented letters, box drawing, the PC's symbols).
std::string escape_text(std::u32string_view text, Charset charset);

// A file name as the system gives it, any bytes. Printable ASCII stays, a backslash doubles;
// in UTF-8 a valid sequence of a character that escape_text keeps stays; every other byte becomes
// \xNN.
std::string escape_file_name(std::string_view name, Charset charset);

// Bytes of a message that quotes an input file (keys, a parser's words): printable ASCII stays,
// a backslash included; every other byte becomes \xNN.
std::string escape_bytes(std::string_view bytes);

}  // namespace ironmarch::report
