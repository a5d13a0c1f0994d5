/*
 * Checks the mapping from a screen character to the one sent to the terminal, and the swap between
 * PC and ANSI colour numbers. The flag given to terminal_glyph selects UTF-8 output, where a
 * character passes unchanged or becomes a placeholder, or ASCII output, where it may also become a
 * look-alike. The tests share no state, so their order is free.
 */
#include "terminal/glyph.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/test_case.h"
namespace ironmarch::terminal {
namespace {

// A char32_t cannot be streamed as a character, so failure messages show its number.
unsigned code(char32_t ch) {
    return static_cast<unsigned>(ch);
}

bool printable_ascii(char32_t ch) {
    return ch >= 0x20 && ch < 0x7F;
}

TEST(TerminalGlyph, NoControlCharacterReachesTheTerminal) {
    // ESC, CSI (U+009B), BEL, DEL and the rest could start or end an escape sequence.
    for (char32_t ch = 0; ch <= 0x9F; ++ch) {
        // Skips 0x20 to 0x7E, which leaves 0 to 0x1F and 0x7F to 0x9F.
        if (ch >= 0x20 && ch < 0x7F) continue;
        EXPECT_EQ(terminal_glyph(ch, true), kPlaceholderUtf8) << code(ch);
        EXPECT_EQ(terminal_glyph(ch, false), kPlaceholderAscii) << code(ch);
    }
}

TEST(TerminalGlyph, CharactersNotOneCellWideBecomeThePlaceholder) {
    // The last three are no Unicode scalar values, a surrogate and two numbers above 0x10FFFF, so
    // they are written as integers.
    const char32_t cases[] = {
        U'中',     U'가',         U'Ａ',     U'😀',      U'⌚',       U'\u0301',
        U'\u20DD', U'\u200B',     U'\u200D', U'\u202E', U'\u2066',  U'\uFEFF',
        U'\uE000', U'\U0001D400', 0xD800,    0x110000,  0xFFFFFFFF,
    };
    for (char32_t ch : cases) {
        EXPECT_EQ(terminal_glyph(ch, true), kPlaceholderUtf8) << code(ch);
        EXPECT_EQ(terminal_glyph(ch, false), kPlaceholderAscii) << code(ch);
    }
}

TEST(TerminalGlyph, OneCellCharactersPassUnderUtf8) {
    constexpr std::u32string_view cases = U" AZaz09~éßÆøΩЖ€‗─│┌┐└┘═║╔╗╚╝╠╣╦╩╬┼►◄▲▼░▒▓█■\uFFFD";
    for (char32_t ch : cases) EXPECT_EQ(terminal_glyph(ch, true), ch) << code(ch);
}

// What the PC screen draws for the bytes 1 to 31, 127 and 128 to 255 of code page 850.
constexpr std::u32string_view kPcGlyphs =
    U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"
    U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜø£Ø×ƒáíóúñÑªº¿®¬½¼¡«»░▒▓│┤ÁÂÀ©╣║╗╝¢¥┐"
    U"└┴┬├─┼ãÃ╚╔╩╦╠═╬¤ðÐÊËÈıÍÎÏ┘┌█▄¦Ì▀ÓßÔÒõÕµþÞÚÛÙýÝ¯´\u00AD±‗¾¶§÷¸°¨·¹³²■\u00A0";

TEST(TerminalGlyph, EveryPcGlyphIsShownUnderUtf8AndAsAsciiOtherwise) {
    // 31 low bytes and 127 make 32, the upper half 128. The loop alone would not notice a
    // character missing from the table.
    ASSERT_EQ(kPcGlyphs.size(), 32u + 128u);
    for (char32_t ch : kPcGlyphs) {
        EXPECT_EQ(terminal_glyph(ch, true), ch) << code(ch);
        // Any printable result will do here, '?' included.
        EXPECT_TRUE(printable_ascii(terminal_glyph(ch, false))) << code(ch);
    }
}

TEST(TerminalGlyph, AsciiFallbacksKeepTheShape) {
    // Single and double lines share one fallback; é has none and gives '?', like 中.
    const testing::TestCase<char32_t, char32_t> cases[] = {
        {U'A', U'A'}, {U'~', U'~'},      {U' ', U' '},  {U'\u00A0', U' '}, {U'─', U'-'},
        {U'═', U'-'}, {U'│', U'|'},      {U'║', U'|'},  {U'┌', U'+'},      {U'┘', U'+'},
        {U'╔', U'+'}, {U'╝', U'+'},      {U'┼', U'+'},  {U'╬', U'+'},      {U'╭', U'+'},
        {U'►', U'>'}, {U'◄', U'<'},      {U'▲', U'^'},  {U'▼', U'v'},      {U'→', U'>'},
        {U'░', U':'}, {U'▒', U'%'},      {U'▓', U'#'},  {U'█', U'#'},      {U'é', U'?'},
        {U'Ж', U'?'}, {U'\uFFFD', U'?'}, {U'中', U'?'}, {U'┄', U'.'},      {U'┆', U':'},
    };
    for (const auto& c : cases) EXPECT_EQ(terminal_glyph(c.in, false), c.out) << code(c.in);
}

TEST(PcToAnsi, SwapsBlueAndRedInBothHalves) {
    // The swap exchanges bits 0 and 2 and keeps bit 3: 3 (0011) becomes 6 (0110), 9 becomes 12.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(pc_to_ansi(pc), ansi[pc]) << pc;
        // Swapping twice restores the number, so one function converts both ways.
        EXPECT_EQ(pc_to_ansi(pc_to_ansi(pc)), pc) << pc;
    }
}

}  // namespace
}  // namespace ironmarch::terminal
