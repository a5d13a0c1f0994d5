// The listing's own pattern match against fnmatch, and the order of a listing.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "places/listing.h"
#include "support/temp_tree.h"

namespace ironmarch::places {
namespace {

using testing::TempTree;

// Names with accents (valid UTF-8), mixed case, dots, and bytes that are no UTF-8.
const std::vector<std::string> kNames = {"GAME.SAV",     "game.sav", "GaMe.SaV",  ".SAV",
                                         ".hidden.sav",  "a.b.sav",  "GAME.SAVE", "GAMESAV",
                                         "GAME.SA",      "",         "SAV",       "x.sav.bak",
                                         "A.SAV",        "AB.SAV",   "été.sav",   "ÉTÉ.SAV",
                                         "spiel.säv",    "ä.SAV",    "\xff.SAV",  "bad\xc3.sav",
                                         "\xc3\xa4\xff", "aaaaaaab", "aaaaaaaa",  "mIxEd.CaSe.Sav",
                                         "1999.SAV",     "[x].SAV",  "a*b.sav",   "question?.SAV"};
const std::vector<std::string> kPatterns = {"*.SAV",  "?.SAV",  "*",     "*.*", "A*B?.s*v",
                                            "*a*a*b", "GAME.*", "*.S?V", "??"};

// fnmatch in a UTF-8 locale, the answer the listing must give.
struct Utf8Locale {
    Utf8Locale() : saved(std::setlocale(LC_CTYPE, nullptr)) {
        EXPECT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    ~Utf8Locale() { std::setlocale(LC_CTYPE, saved.c_str()); }
    std::string saved;
};

bool is_ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
}

TEST(Pattern, TheAsciiMatchAndFnmatchGiveTheSameAnswers) {
    Utf8Locale utf8;
    for (const auto& pattern : kPatterns)
        for (const auto& name : kNames) {
            const bool expected = ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
            EXPECT_EQ(matches_pattern(pattern, name), expected) << pattern << " " << name;
            const auto fast = matches_ascii(pattern, name);
            // The fast way answers for every ASCII name, and only for those.
            EXPECT_EQ(fast.has_value(), is_ascii(name)) << pattern << " " << name;
            if (fast) {
                EXPECT_EQ(*fast, expected) << pattern << " " << name;
            }
        }
    // Brackets and escapes are left to fnmatch.
    EXPECT_FALSE(matches_ascii("[ab].SAV", "a.SAV").has_value());
    EXPECT_TRUE(matches_pattern("[ab].SAV", "B.sav"));
    EXPECT_FALSE(matches_ascii("\\*.SAV", "*.SAV").has_value());
}

// The order listings always had: names folded to lower case in ASCII, sorted as bytes, ties
// by the names' own bytes.
std::vector<std::string> reference_order(std::vector<std::string> names) {
    std::vector<std::pair<std::string, std::string>> keyed;
    for (auto& n : names) {
        std::string folded = n;
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        keyed.emplace_back(folded, n);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> out;
    for (auto& k : keyed) out.push_back(k.second);
    return out;
}

TEST(ListEntries, TheOrderOfAListingIsTheOneListingsAlwaysHad) {
    TempTree t;
    const std::vector<std::string> files = {
        "b", "B", "a", "A.SAV", "ä.sav", "Z", "z", "\xff", "ab", "aB", "Ab", "AB", "a_b", "a-b",
        "a.b", "[x", "{x", "abc", "ab~", "é", "E", "e", "\xc3x", "aa", "a", "A", "a0", "A0.SAV",
        "~",
        // Alike in their first eight letters but for case, then apart.
        "SAVEGAME_A1", "savegame_a2", "SaveGame_b", "savegame", "SAVEGAME", "savegamE.SAV"};
    std::vector<std::string> unique;
    for (const auto& f : files)
        if (std::find(unique.begin(), unique.end(), f) == unique.end()) unique.push_back(f);
    for (const auto& f : unique) t.file(f);
    const std::vector<std::string> dirs = {"Saves", "saves2", "SAVES", "backup", "Backup", "ß"};
    for (const auto& d : dirs) t.dir(d);
    const Entries entries = list_entries(t.path(), "*");
    EXPECT_EQ(entries.files, reference_order(unique));
    EXPECT_EQ(entries.directories, reference_order(dirs));
}

}  // namespace
}  // namespace ironmarch::places
