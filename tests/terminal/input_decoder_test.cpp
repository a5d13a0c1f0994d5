// The input decoder: byte strings and the events they give, the same whichever way the
// bytes are split between reads; the Esc deadline; cut and malformed sequences.
#include "terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/event_printing.h"
#include "support/test_case.h"

namespace ironmarch::terminal {

// Names a mode report where gtest prints a failing row.
static void PrintTo(const ModeReport& r, std::ostream* os) {
    *os << "mode(" << r.mode << "," << r.value << ")";
}

namespace {

using forms::Key;
using forms::KeyEvent;
using forms::Millis;
using forms::MouseAction;
using forms::MouseButton;
using forms::MouseEvent;
using forms::PasteEvent;

KeyEvent key(Key k, bool shift = false) {
    return KeyEvent{k, 0, shift};
}
KeyEvent ch(char32_t c, bool shift = false) {
    return KeyEvent{Key::Character, c, shift};
}
PasteEvent paste(std::u32string text) {
    return PasteEvent{std::move(text)};
}

// Everything the bytes give once the deadline has passed with no more input.
std::vector<Input> decode_all(InputDecoder& d, const std::vector<std::string>& reads) {
    std::vector<Input> out;
    for (const std::string& r : reads) {
        auto got = d.feed(r, Millis(0));
        out.insert(out.end(), got.begin(), got.end());
    }
    auto rest = d.expire(Millis(1000));
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

using Case = testing::TestCase<std::string, std::vector<Input>>;

// clang-format off
const std::vector<Case> kCases = {
    // Text and the single-byte keys; Ctrl-S and Ctrl-Q are no keys of the editor.
    {"aZ9:", {ch(U'a'), ch(U'Z', true), ch(U'9'), ch(U':')}},
    {"\r\n\t\x7f\x08", {key(Key::Enter), key(Key::Enter), key(Key::Tab), key(Key::Backspace),
                        key(Key::Backspace)}},
    {"\x13\x11x", {ch(U'x')}},
    {"\xc3\xa4\xc3\x84\xe2\x94\x82\xf0\x9f\x98\x80", {ch(U'ä'), ch(U'Ä', true), ch(U'│'),
                                                      ch(U'\U0001F600')}},
    // Invalid UTF-8 is dropped byte by byte, C1 controls too; what follows stays.
    {"\xff" "a\xc3(b\xc2\x85" "c\xe0\x80\x80" "d", {ch(U'a'), ch(U'('), ch(U'b'), ch(U'c'), ch(U'd')}},
    // Cursor keys in both cursor-key modes, with Shift.
    {"\x1b[A\x1b[B\x1b[C\x1b[D", {key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left)}},
    {"\x1bOA\x1bOB\x1bOC\x1bOD", {key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left)}},
    {"\x1b[1;2A\x1b[1;5B\x1b[1;6D", {key(Key::Up, true), key(Key::Down), key(Key::Left, true)}},
    // Home, End, Insert, Delete, PgUp and PgDn in their xterm, VT220 and rxvt forms.
    {"\x1b[H\x1bOH\x1b[1~\x1b[7~", {key(Key::Home), key(Key::Home), key(Key::Home), key(Key::Home)}},
    {"\x1b[F\x1bOF\x1b[4~\x1b[8~", {key(Key::End), key(Key::End), key(Key::End), key(Key::End)}},
    {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;2~", {key(Key::Insert), key(Key::Delete), key(Key::PageUp),
                                             key(Key::PageDown), key(Key::Delete, true)}},
    // F1 to F12: SS3 and CSI forms, the old xterm and Linux console forms.
    {"\x1bOP\x1bOQ\x1bOR\x1bOS", {key(Key::F1), key(Key::F2), key(Key::F3), key(Key::F4)}},
    {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {key(Key::F1), key(Key::F2), key(Key::F3),
                                                 key(Key::F4), key(Key::F5)}},
    {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
     {key(Key::F6), key(Key::F7), key(Key::F8), key(Key::F9), key(Key::F10), key(Key::F11),
      key(Key::F12)}},
    {"\x1b[[A\x1b[[E\x1b[1;2P", {key(Key::F1), key(Key::F5), key(Key::F1, true)}},
    // Shift-Tab, keypad Enter.
    {"\x1b[Z\x1bOM", {key(Key::BackTab), key(Key::Enter)}},
    // SGR mouse: press, release, wheel, the right button; the middle one and motion give
    // nothing.
    {"\x1b[<0;3;4M\x1b[<0;3;4m\x1b[<64;1;1M\x1b[<65;80;50M\x1b[<1;5;5M\x1b[<32;5;5M",
     {MouseEvent{MouseAction::Press, 2, 3}, MouseEvent{MouseAction::Release, 2, 3},
      MouseEvent{MouseAction::WheelUp, 0, 0}, MouseEvent{MouseAction::WheelDown, 79, 49}}},
    {"\x1b[<2;5;5M\x1b[<2;5;5m", {MouseEvent{MouseAction::Press, 4, 4, false, MouseButton::Right},
                                  MouseEvent{MouseAction::Release, 4, 4, false, MouseButton::Right}}},
    // X10 mouse: three raw bytes after ESC [ M, a release naming no button.
    {"\x1b[M #$\x1b[M##$x", {MouseEvent{MouseAction::Press, 2, 3},
                             MouseEvent{MouseAction::Release, 2, 3}, ch(U'x')}},
    {"\x1b[M\"#$\x1b[M##$", {MouseEvent{MouseAction::Press, 2, 3, false, MouseButton::Right},
                            MouseEvent{MouseAction::Release, 2, 3}}},
    // Ctrl-U and Ctrl-R, the two control letters the editor uses.
    {"\x15\x12", {key(Key::CtrlU), key(Key::CtrlR)}},
    {std::string("\x1b[M ") + char(33 + 120) + char(33 + 40),
     {MouseEvent{MouseAction::Press, 120, 40}}},
    // A bracketed paste is one event whatever it holds: keys, escapes, line ends; it keeps
    // the text a text box takes, without the control characters.
    {"\x1b[200~ab\t1\x1b[A\r\n\xc3\xa4\x1b[201~x", {paste(U"ab1[A\u00e4"), ch(U'x')}},
    {"\x1b[200~\x1b[201~", {paste(U"")}},
    // The answer to the synchronized-output query.
    {"\x1b[?2026;2$y\x1b[?2026;0$y", {ModeReport{2026, 2}, ModeReport{2026, 0}}},
    // Esc: alone, twice, before a key.
    {"\x1b", {key(Key::Escape)}},
    {"\x1b\x1b", {key(Key::Escape), key(Key::Escape)}},
    {"\x1bx", {key(Key::Escape), ch(U'x')}},
    // Unknown and malformed sequences are dropped, the bytes after them kept.
    {"\x1b[99~a\x1b[1;2;3;4Xb\x1b[?1049hc", {ch(U'a'), ch(U'b'), ch(U'c')}},
    {"\x1b[12\x1b[A", {key(Key::Up)}},
    {"\x1b[<0;3\rx", {key(Key::Enter), ch(U'x')}},
    {"\x1b[" + std::string(40, '1') + "~y", {ch(U'y')}},
    {"\x1bO\x01z", {ch(U'z')}},
    // A sequence cut short at the end is dropped when its time is up.
    {"a\x1b[<0;1", {ch(U'a')}},
    {"b\xe2\x94", {ch(U'b')}},
};
// clang-format on

TEST(InputDecoderTest, BytesGiveTheirEvents) {
    for (const Case& c : kCases) {
        InputDecoder d;
        EXPECT_EQ(decode_all(d, {c.in}), c.out) << c;
    }
}

TEST(InputDecoderTest, EverySplitBetweenReadsGivesTheSameEvents) {
    for (const Case& c : kCases) {
        for (std::size_t at = 1; at < c.in.size(); ++at) {
            InputDecoder d;
            EXPECT_EQ(decode_all(d, {c.in.substr(0, at), c.in.substr(at)}), c.out)
                << c << ", split at " << at;
        }
        // Byte by byte, as the slowest link would bring them.
        InputDecoder d;
        std::vector<std::string> bytes;
        for (char b : c.in) bytes.emplace_back(1, b);
        EXPECT_EQ(decode_all(d, bytes), c.out) << c << ", byte by byte";
    }
}

TEST(InputDecoderTest, ALoneEscBecomesTheEscKeyAtItsDeadline) {
    InputDecoder d;
    EXPECT_FALSE(d.deadline());
    EXPECT_TRUE(d.feed("\x1b", Millis(100)).empty());
    ASSERT_EQ(d.deadline(), Millis(125));
    EXPECT_TRUE(d.expire(Millis(124)).empty());
    EXPECT_EQ(d.expire(Millis(125)), std::vector<Input>{key(Key::Escape)});
    EXPECT_FALSE(d.deadline());
    // The rest of a sequence in time makes it a key, not Esc.
    EXPECT_TRUE(d.feed("\x1b[", Millis(200)).empty());
    EXPECT_EQ(d.feed("B", Millis(210)), std::vector<Input>{key(Key::Down)});
    EXPECT_FALSE(d.deadline());
}

TEST(InputDecoderTest, ACutSequenceIsDroppedAtItsDeadlineAndTheNextBytesDecode) {
    InputDecoder d;
    EXPECT_TRUE(d.feed("\x1b[<0;12", Millis(0)).empty());
    ASSERT_TRUE(d.deadline());
    EXPECT_TRUE(d.expire(*d.deadline()).empty());
    EXPECT_EQ(d.feed(";5Mq", Millis(100)),
              (std::vector<Input>{ch(U';'), ch(U'5'), ch(U'M', true), ch(U'q')}));
}

TEST(InputDecoderTest, APasteWaitsForItsEndAndKeepsItsBeginning) {
    InputDecoder d;
    EXPECT_TRUE(d.feed("\x1b[200~" + std::string(3000, 'x'), Millis(0)).empty());
    EXPECT_EQ(d.deadline(), Millis(0) + Paste::kPause);
    EXPECT_TRUE(d.feed(std::string(1 << 20, 'y') + "\x1b[201", Millis(1)).empty());
    const auto got = d.feed("~z", Millis(2));
    ASSERT_EQ(got.size(), 2u);
    const auto* p = std::get_if<PasteEvent>(&got[0]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->text, std::u32string(Paste::kKeptCharacters, U'x'));
    EXPECT_EQ(got[1], Input{ch(U'z')});
}

TEST(InputDecoderTest, KeyStringsOfTheTerminalDescriptionComeFirst) {
    // A terminal whose F1 sends a string of its own, and one whose Home is a VT form.
    InputDecoder d(
        {{"\x1b[[Z", key(Key::F1)}, {"\x1b[1~", key(Key::End)}, {"\x7f", key(Key::Delete)}});
    EXPECT_EQ(decode_all(d, {"\x1b[[Z\x1b[1~\x7f"}),
              (std::vector<Input>{key(Key::F1), key(Key::End), key(Key::Backspace)}));
    // A key string that may still come whole is waited for.
    InputDecoder e({{"\x1bq", key(Key::F9)}});
    EXPECT_TRUE(e.feed("\x1b", Millis(0)).empty());
    EXPECT_EQ(e.feed("q", Millis(1)), std::vector<Input>{key(Key::F9)});
}

TEST(InputDecoderTest, WithoutUtf8BytesAboveAsciiAreDropped) {
    InputDecoder d({}, false);
    EXPECT_EQ(decode_all(d, {"a\xc3\xa4"
                             "b"}),
              (std::vector<Input>{ch(U'a'), ch(U'b')}));
}

}  // namespace
}  // namespace ironmarch::terminal
