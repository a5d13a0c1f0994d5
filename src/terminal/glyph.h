// What the terminal may be sent for a cell: safe, one-cell characters and terminal colours.
//
// Cells hold any Unicode character, some of it from untrusted file names and saved games.
// The terminal must never receive a control character (it could start an escape sequence)
// nor a character whose width is not exactly one cell (it would shift the rest of the row).
#pragma once

namespace ironmarch::terminal {

// Drawn instead of a character the terminal must not or cannot show.
inline constexpr char32_t kPlaceholderUtf8 = U'\uFFFD';
inline constexpr char32_t kPlaceholderAscii = U'?';

// The character to send for a cell's character ch. Under a UTF-8 locale that is ch itself
// when it is known to be one cell wide, otherwise the placeholder. Under any other locale
// only printable ASCII is sent: box drawing becomes + - |, the markers > < ^ v, shades
// and blocks : % #, everything else '?'.
char32_t terminal_glyph(char32_t ch, bool utf8);

// Whether a font may draw the character wider than its cell, so that pixels of it spill into
// the cell on its right (xterm's 6 x 13 font draws ► seven pixels wide): arrows, geometric
// shapes such as the focus markers, and symbols. The writer draws that neighbour again when
// such a character comes or goes.
bool may_draw_wide(char32_t ch);

// The ANSI colour number (0 to 15) of a PC colour number (0 to 15): the PC counts blue as
// 1 and red as 4, ANSI the other way round.
int pc_to_ansi(int pc_colour);

}  // namespace ironmarch::terminal
