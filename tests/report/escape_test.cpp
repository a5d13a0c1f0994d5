// Escaping text from saved games and file names for printing.
#include "report/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace ironmarch::report {
namespace {

struct TextCase {
    std::u32string text;
    std::string utf8;   // printed under a UTF-8 locale
    std::string ascii;  // printed under any other
};

TEST(EscapeTest, TextKeepsAsciiAndThePcCharactersAndEscapesTheRest) {
    const TextCase cases[] = {
        {U"Aldra 7", "Aldra 7", "Aldra 7"},
        {U"\u00E9lin", "\xC3\xA9lin", "\\u00E9lin"},
        {U"a\\b", "a\\\\b", "a\\\\b"},
        // Box drawing and the PC's glyphs for the control bytes stay drawable.
        {U"\u2554\u2550\u263A\u2190", "\xE2\x95\x94\xE2\x95\x90\xE2\x98\xBA\xE2\x86\x90",
         "\\u2554\\u2550\\u263A\\u2190"},
        // Control characters never pass, C1 controls neither.
        {U"\x1B[2J\x07\x7F", "\\u001B[2J\\u0007\\u007F", "\\u001B[2J\\u0007\\u007F"},
        {U"\u009B31m", "\\u009B31m", "\\u009B31m"},
        // A blank without break, a soft hyphen, and characters beyond the PC's set.
        {U"\u00A0\u00AD\u202E\u4E00", "\\u00A0\\u00AD\\u202E\\u4E00",
         "\\u00A0\\u00AD\\u202E\\u4E00"},
        {U"\U0001F600", "\\U0001F600", "\\U0001F600"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(escape_text(c.text, Charset::Utf8), c.utf8);
        EXPECT_EQ(escape_text(c.text, Charset::Ascii), c.ascii);
    }
}

struct NameCase {
    std::string name;
    std::string utf8;
    std::string ascii;
};

TEST(EscapeTest, FileNamesKeepValidPcCharactersAndEscapeEveryOtherByte) {
    const NameCase cases[] = {
        {"saves/GAME.SAV", "saves/GAME.SAV", "saves/GAME.SAV"},
        {"J\xC3\xBCrg.SAV", "J\xC3\xBCrg.SAV", "J\\xC3\\xBCrg.SAV"},
        {"a\\b", "a\\\\b", "a\\\\b"},
        {"\x1B]0;owned\x07.SAV", "\\x1B]0;owned\\x07.SAV", "\\x1B]0;owned\\x07.SAV"},
        // Invalid UTF-8: a lone continuation byte, a cut sequence, an overlong slash, a
        // surrogate, a C1 control written as UTF-8 (U+009B).
        {"\x80", "\\x80", "\\x80"},
        {"\xC3", "\\xC3", "\\xC3"},
        {"\xC0\xAF", "\\xC0\\xAF", "\\xC0\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},
        {"\xC2\x9B", "\\xC2\\x9B", "\\xC2\\x9B"},
        // Valid, but not drawn as one plain cell: right-to-left override, a CJK character.
        {"\xE2\x80\xAE", "\\xE2\\x80\\xAE", "\\xE2\\x80\\xAE"},
        {"\xE4\xB8\x80", "\\xE4\\xB8\\x80", "\\xE4\\xB8\\x80"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(escape_file_name(c.name, Charset::Utf8), c.utf8) << c.name;
        EXPECT_EQ(escape_file_name(c.name, Charset::Ascii), c.ascii) << c.name;
    }
}

TEST(EscapeTest, MessageBytesKeepPrintableAsciiAndTheBackslashAndEscapeEveryOtherByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"soldiers[1].name: not text", "soldiers[1].name: not text"},
        {"a\\b", "a\\b"},  // kept as it is, not doubled
        {"\x1B[2J\x07\x7F", "\\x1B[2J\\x07\\x7F"},
        {"J\xC3\xBCrg", "J\\xC3\\xBCrg"},  // valid UTF-8 too
        {std::string("a\0b", 3), "a\\x00b"},
    };
    for (const auto& [bytes, escaped] : cases) EXPECT_EQ(escape_bytes(bytes), escaped) << bytes;
}

}  // namespace
}  // namespace ironmarch::report
