// --print and --json of generated saved games, against hand-written expectations.
#include "report/team_report.h"

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "model/load.h"
#include "savegen.h"

namespace ironmarch::report {
namespace {

using savegen::SaveBuilder;

// Soldier 1 carries an accented name, an unknown value and a 2-pocket vest (pockets 3 to 5
// lost) and is camouflaged for a day; soldier 2's name is a terminal escape with a backslash
// and a blank without break, and he wears the ultra vest; soldier 3 is absent with an item but
// no vest (an absent soldier's pockets keep); the header holds an escape and a bell.
std::vector<std::uint8_t> mixed_team() {
    SaveBuilder save = SaveBuilder::zeros(4124);
    save.day(7).header_text("Ford \x1B[2J\x07 end");
    save.name(0, "J\x81rg")
        .items(0, std::array<std::uint8_t, 12>{4, 19, 35, 0, 0, 45, 50, 54, 55, 56, 57, 59})
        .points(0, std::array<std::uint8_t, 9>{3, 80, 40, 35, 20, 70, 75, 80, 150})
        .camouflage(0, 1);
    save.name(1, "\x1B[2J\\\xFF")
        .items(1, std::array<std::uint8_t, 12>{200, 0, 0, 0, 0, 0, 49, 0, 0, 0, 0, 0})
        .points(1, std::array<std::uint8_t, 9>{9, 100, 100, 100, 100, 100, 100, 100, 100});
    save.item(2, 7, 28).point(2, 8, 50);
    return save.bytes();
}

model::Team loaded(const std::vector<std::uint8_t>& bytes) {
    return model::load_team(bytes);
}

TEST(TeamTextTest, MixedTeamAsAnAlignedTable) {
    const std::string expected =
        "Day: 7   Ford \u2190[2J\u2022 end\n"
        "Cash bonus: off\n"
        "Cash bytes: none\n"
        "\n"
        R"(soldier       1          2             3         4         5         6         7         8
present       yes        yes           no        no        no        no        no        no
name          Jürg       ←[2J\\\u00A0
camouflage    yes        no            no        no        no        no        no        no
left hand     .357   4   -??- 200       --    0   --    0   --    0   --    0   --    0   --    0
right hand    -??-  19    --    0       --    0   --    0   --    0   --    0   --    0   --    0
head          helm  35    --    0       --    0   --    0   --    0   --    0   --    0   --    0
eyes           --    0    --    0       --    0   --    0   --    0   --    0   --    0   --    0
ears           --    0    --    0       --    0   --    0   --    0   --    0   --    0   --    0
body          kVst  45    --    0       --    0   --    0   --    0   --    0   --    0   --    0
vest          2Vst  50   ulVs  49       --    0   --    0   --    0   --    0   --    0   --    0
pocket 1      ..38  54    --    0      gren  28   --    0   --    0   --    0   --    0   --    0
pocket 2      ..45  55    --    0       --    0   --    0   --    0   --    0   --    0   --    0
pocket 3      ..9m  56*   --    0       --    0   --    0   --    0   --    0   --    0   --    0
pocket 4      ..3M  57*   --    0       --    0   --    0   --    0   --    0   --    0   --    0
pocket 5      ..12  59*   --    0       --    0   --    0   --    0   --    0   --    0   --    0
expert class         3          9             0         0         0         0         0         0
marksmanship        80        100             0         0         0         0         0         0
mechanical          40        100             0         0         0         0         0         0
explosives          35        100             0         0         0         0         0         0
medical             20        100             0         0         0         0         0         0
wisdom              70        100             0         0         0         0         0         0
dexterity           75        100             0         0         0         0         0         0
agility             80        100             0         0         0         0         0         0
health             150        100            50         0         0         0         0         0

* lost on saving: the vest worn cannot hold it
)";
    EXPECT_EQ(team_text(loaded(mixed_team()), {}, Charset::Utf8), expected);
}

TEST(TeamTextTest, OutsideUtf8EveryCharacterBeyondAsciiIsEscapedAndColumnsStayAligned) {
    const std::string text = team_text(loaded(mixed_team()), {}, Charset::Ascii);
    EXPECT_EQ(text.substr(0, text.find('\n')), "Day: 7   Ford \\u2190[2J\\u2022 end");
    EXPECT_NE(text.find("\nname          J\\u00FCrg  \\u2190[2J\\\\\\u00A0\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nhealth             150        100                 50         0"),
              std::string::npos)
        << text;
    for (char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
}

// Every byte a saved game can hold, in the names and the header: the output never carries a
// control character, raw or as UTF-8 (C1), whatever the charset.
TEST(TeamTextTest, NoByteOfASavedGameReachesTheOutputAsAControl) {
    for (int first = 1; first < 256; first += 48) {
        SaveBuilder save = SaveBuilder::zeros(4124);
        std::string header;
        for (int b = first; b < first + 24 && b < 256; ++b) header.push_back(static_cast<char>(b));
        save.header_text(header);
        for (int i = 0; i < 8; ++i) {
            std::string name;
            for (int b = first + 6 * i; b < first + 6 * i + 6 && b < 256; ++b)
                name.push_back(static_cast<char>(b));
            save.name(i, name);
        }
        for (Charset charset : {Charset::Utf8, Charset::Ascii}) {
            const std::string text = team_text(loaded(save.bytes()), {}, charset);
            for (std::size_t k = 0; k < text.size(); ++k) {
                const auto c = static_cast<unsigned char>(text[k]);
                EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F)) << first << " at " << k;
                // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
                if (c == 0xC2 && k + 1 < text.size()) {
                    EXPECT_GE(static_cast<unsigned char>(text[k + 1]), 0xA0) << first;
                }
            }
        }
    }
}

TEST(TeamJsonTest, ParsesBackIntoEveryFactOfTheTeam) {
    const std::string text = team_json(loaded(mixed_team()), {{0x00, 0x00, 0x0B}});
    for (char c : text) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
    const nlohmann::json json = nlohmann::json::parse(text);

    EXPECT_EQ(json["day"], 7);
    EXPECT_EQ(json["header"], "Ford \u2190[2J\u2022 end          ");
    EXPECT_EQ(json["cash_bonus"], false);
    EXPECT_EQ(json["cash_bytes"], nlohmann::json::array({0, 0, 11}));
    ASSERT_EQ(json["soldiers"].size(), 8u);

    // The first soldier whole, against a copy written out by hand.
    const nlohmann::json first = nlohmann::json::parse(R"({
      "number": 1, "present": true, "name": "J\u00fcrg", "camouflaged": true,
      "items": [
        {"slot": "left_hand", "caption": ".357", "value": 4, "lost": false},
        {"slot": "right_hand", "caption": "-??-", "value": 19, "lost": false},
        {"slot": "head", "caption": "helm", "value": 35, "lost": false},
        {"slot": "eyes", "caption": " -- ", "value": 0, "lost": false},
        {"slot": "ears", "caption": " -- ", "value": 0, "lost": false},
        {"slot": "body", "caption": "kVst", "value": 45, "lost": false},
        {"slot": "vest", "caption": "2Vst", "value": 50, "lost": false},
        {"slot": "pocket_1", "caption": "..38", "value": 54, "lost": false},
        {"slot": "pocket_2", "caption": "..45", "value": 55, "lost": false},
        {"slot": "pocket_3", "caption": "..9m", "value": 56, "lost": true},
        {"slot": "pocket_4", "caption": "..3M", "value": 57, "lost": true},
        {"slot": "pocket_5", "caption": "..12", "value": 59, "lost": true}],
      "points": {"expert_class": 3, "marksmanship": 80, "mechanical": 40, "explosives": 35,
                 "medical": 20, "wisdom": 70, "dexterity": 75, "agility": 80, "health": 150}
    })");
    EXPECT_EQ(json["soldiers"][0], first);

    const nlohmann::json& second = json["soldiers"][1];
    EXPECT_EQ(second["name"], "\u2190[2J\\\u00A0");
    EXPECT_EQ(second["items"][0]["caption"], "-?\?-");
    EXPECT_EQ(second["items"][0]["value"], 200);
    for (int p = 7; p < 12; ++p) EXPECT_EQ(second["items"][p]["lost"], false) << p;

    const nlohmann::json& third = json["soldiers"][2];
    EXPECT_EQ(third["number"], 3);
    EXPECT_EQ(third["present"], false);
    EXPECT_EQ(third["name"], "");
    EXPECT_EQ(third["items"][7]["caption"], "gren");
    EXPECT_EQ(third["points"]["health"], 50);
    for (int p = 7; p < 12; ++p) EXPECT_EQ(third["items"][p]["lost"], false) << p;

    // A present soldier without a vest loses all five pockets; the absent ones keep theirs.
    SaveBuilder bare = SaveBuilder::zeros(4124);
    bare.name(0, "Hale");
    const nlohmann::json plain = nlohmann::json::parse(team_json(loaded(bare.bytes()), {}));
    for (int p = 7; p < 12; ++p) {
        EXPECT_EQ(plain["soldiers"][0]["items"][p]["lost"], true) << p;
        EXPECT_EQ(plain["soldiers"][1]["items"][p]["lost"], false) << p;
    }
}

}  // namespace
}  // namespace ironmarch::report
