// Pastes as the decoder reads them: kept as far as a text box can take them, and always
// ended, by the end marker, a pause or the cap, with the bytes after them decoded as input.
#include "terminal/paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_case.h"
#include "terminal/input_decoder.h"

namespace ironmarch::terminal {
namespace {

using forms::Key;
using forms::KeyEvent;
using forms::Millis;
using forms::MouseAction;
using forms::MouseEvent;
using forms::PasteEvent;

constexpr std::string_view kStart = "\x1b[200~";
constexpr std::string_view kEnd = "\x1b[201~";

Input character(char32_t ch) {
    return KeyEvent{Key::Character, ch, false};
}
Input press(int col, int row) {
    return MouseEvent{MouseAction::Press, col, row};
}

// Feeds bytes in reads of at most `chunk` bytes, all at time now.
std::vector<Input> feed_in_chunks(InputDecoder& d, std::string_view bytes, std::size_t chunk,
                                  Millis now) {
    std::vector<Input> out;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        auto got = d.feed(bytes.substr(at, chunk), now);
        out.insert(out.end(), got.begin(), got.end());
    }
    return out;
}

TEST(PasteTest, AHugePasteEndsAtItsEndMarkerAndTheBytesAfterItAreInput) {
    // 1 MiB of text, the end marker, then a key and a click: read as the loop reads, 4 KiB at
    // a time, and byte by byte across the end marker.
    const std::string body = "Kira" + std::string((1 << 20) - 4, 'x');
    const std::string bytes = std::string(kStart) + body + std::string(kEnd) + "q\x1b[<0;3;4M";
    for (std::size_t chunk : {std::size_t{4096}, std::size_t{7}}) {
        SCOPED_TRACE(chunk);
        InputDecoder d;
        const auto got = feed_in_chunks(d, bytes, chunk, Millis(0));
        ASSERT_EQ(got.size(), 3u);
        const auto* p = std::get_if<PasteEvent>(&got[0]);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->text, U"Kira" + std::u32string(Paste::kKeptCharacters - 4, U'x'));
        EXPECT_EQ(got[1], character(U'q'));
        EXPECT_EQ(got[2], press(2, 3));
        EXPECT_FALSE(d.deadline());
    }
}

TEST(PasteTest, AnUnfinishedPasteEndsAPauseAfterItsLastBytesAndWhatFollowsIsInput) {
    // The bytes after the start marker at once and 100 ms later, from which the pause counts,
    // and the text pasted.
    using Pieces = std::pair<std::string, std::string>;
    const testing::TestCase<Pieces, std::u32string> cases[] = {
        {"text", {"Iv", "an"}, U"Ivan"},
        {"text and the start of an end marker", {"Ivan", "\x1b[20"}, U"Ivan"},
        {"the start of an end marker, then text", {"Iv\x1b[2", "an"}, U"Iv[2an"},
        {"nothing, then text", {"", "Ivan"}, U"Ivan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c);
        InputDecoder d;
        EXPECT_TRUE(d.feed(std::string(kStart) + c.in.first, Millis(1000)).empty());
        ASSERT_EQ(d.deadline(), Millis(1000) + Paste::kPause);
        EXPECT_TRUE(d.feed(c.in.second, Millis(1100)).empty());
        ASSERT_EQ(d.deadline(), Millis(1100) + Paste::kPause);
        // Not yet ended where the pause would end if it counted from the paste's start.
        EXPECT_TRUE(d.expire(Millis(1000) + Paste::kPause).empty());
        EXPECT_TRUE(d.expire(Millis(1100) + Paste::kPause - Millis(1)).empty());
        const auto ended = d.expire(Millis(1100) + Paste::kPause);
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0], Input{PasteEvent{c.out}});
        // A click on QUIT and F10 are input again, whatever the paste held back.
        if (const auto due = d.deadline()) {
            EXPECT_TRUE(d.expire(*due).empty());
        }
        EXPECT_EQ(d.feed("\x1b[<0;75;3M\x1b[21~", Millis(2000)),
                  (std::vector<Input>{press(74, 2), KeyEvent{Key::F10}}));
    }
}

TEST(PasteTest, APasteWithoutEndEndsAtItsCap) {
    InputDecoder d;
    const std::string bytes = std::string(kStart) + std::string(Paste::kMaxBytes, 'y') + "q";
    const auto got = feed_in_chunks(d, bytes, 1 << 16, Millis(0));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Input{PasteEvent{std::u32string(Paste::kKeptCharacters, U'y')}});
    EXPECT_EQ(got[1], character(U'q'));
}

TEST(PasteTest, KeepsTheCharactersATextBoxTakesAndCountsWhatItDrops) {
    Paste paste;
    paste.begin(Millis(0));
    std::optional<PasteEvent> ended;
    // Line ends and tabs are no text; the rest beyond what is kept is dropped as it comes.
    const std::string bytes = "\r\n\tK\xc3\xa4ra" + std::string(200, 'z') + std::string(kEnd) + "!";
    EXPECT_EQ(paste.feed(bytes, Millis(0), ended), bytes.size() - 1);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->text, U"K\u00e4ra" + std::u32string(Paste::kKeptCharacters - 4, U'z'));
    EXPECT_EQ(paste.dropped(), 3u + 200u - (Paste::kKeptCharacters - 4));
    EXPECT_FALSE(paste.active());
}

}  // namespace
}  // namespace ironmarch::terminal
