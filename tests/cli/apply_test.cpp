// --apply EDITS FILE of the built editor: each kind of field against bytes written out by
// hand, every refusal leaving the file as it was, the round trip, --dry-run and the backup.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"
#include "savegen.h"
#include "support/test_case.h"

namespace ironmarch::cli_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// File offset of soldier 1's record. A record follows every 512 bytes, so soldier 2's starts at 28
// + 512 = 540 and the eighth ends at 28 + 8 * 512 = 4124. Within a record, item slot s starts at
// 12 * s.
constexpr std::size_t kRecord0 = 28;

// On random bytes, so that any byte written by mistake shows: soldier 1 "Hale" camouflaged
// with a 2-pocket vest and a knife in pocket 3 (lost under that vest), soldier 2 "Ivo",
// soldier 3 absent, the others present.
Bytes game() {
    savegen::SaveBuilder b = savegen::SaveBuilder::random(24576, 17);
    b.day(4).header_text("Apply test");
    for (int i = 0; i < 8; ++i) {
        // The empty name is what makes soldier 3 (index 2) absent: the editor refuses edits of
        // him, and plain_save expects his record untouched.
        b.name(i, i == 2 ? "" : "Sold" + std::string(1, static_cast<char>('a' + i)) + "  ");
        for (int s = 0; s < 12; ++s) b.item(i, s, 0);
        // The nine values all differ, so that two points swapped on the way to the file would
        // show. A save stores the first eight in the opposite order; the 80 given last is the
        // health.
        b.points(i, std::vector<std::uint8_t>{3, 40, 41, 42, 43, 44, 45, 46, 80});
        b.camouflage(i, 0);
        // Slot 6 is the vest and pocket n is slot 6 + n, so pocket 3 is slot 9 and pocket 5 is
        // slot 11. Item 53 is the vest captioned 5Vst.
        b.item(i, 6, 53);
    }
    b.name(0, "Hale  ").camouflage(0, 255).item(0, 6, 50).item(0, 9, 15);
    b.name(1, "Ivo   ");
    return b.bytes();
}

// Overwrites bytes in place and never lengthens the file, so offset + bytes.size() must stay
// within it; std::copy checks nothing.
void put(Bytes& file, std::size_t offset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(offset));
}

// Gives each test its own directory with a fresh GAME.SAV and runs the built editor on it. A test
// passes its edits to apply, then reads the files back with bytes and compares them with original
// or plain_save, so that these checks rest on what reached the disk.
class ApplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("im_apply_test_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        ASSERT_TRUE(savegen::write_file(path("GAME.SAV"), original));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string edits(const std::string& text) const {
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the editor is started on it. Each call replaces the edits of the
        // call before.
        std::ofstream(path("edits.json")) << text;
        return path("edits.json");
    }
    Bytes bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    Finished apply(const std::string& text, std::vector<std::string> more = {}) {
        // Extra options go between the edits and the saved game, as in --apply edits.json
        // --dry-run GAME.SAV.
        std::vector<std::string> argv = {IRONMARCH_EDITOR, "--apply", edits(text)};
        argv.insert(argv.end(), more.begin(), more.end());
        argv.push_back(path("GAME.SAV"));
        return run_program(argv);
    }
    // What any save of the unedited team writes: the soldiers' records rewritten.
    Bytes plain_save() {
        // The dry run only proves that the editor accepts an empty edit; its output is not used.
        // The expected bytes are built from original by hand, so a mistake of the editor cannot
        // slip into them.
        const Finished run = apply("{}", {"--dry-run"});
        EXPECT_EQ(run.status, 0) << run.err;
        Bytes saved = original;
        for (int i = 0; i < 8; ++i) {
            if (i == 2) continue;
            const std::size_t r = kRecord0 + 512 * static_cast<std::size_t>(i);
            // An empty slot is stored as twelve zero bytes, so all slots are cleared first; the
            // vest then fills the first three bytes of slot 6.
            for (int s = 0; s < 12; ++s) put(saved, r + 12 * s, Bytes(12, 0));
            put(saved, r + 6 * 12, {53, 99, 100});
            // Health is stored twice, at 387 and 388, and a changed health must reach both, as the
            // case with 73 below checks. A save also sets 389 and 394, while 390 to 393 keep what
            // they held.
            saved[r + 387] = 80;
            saved[r + 388] = 80;
            saved[r + 389] = 0;
            saved[r + 394] = 100;
            // Offsets 395 to 402 hold the other points, last to first: 46 at 395, 44 (wisdom) at
            // 397, 40 (marksmanship) at 401 and 3 (expert class) at 402.
            put(saved, r + 395, {46, 45, 44, 43, 42, 41, 40, 3});
            saved[r + 433] = 0;
        }
        // Must come after the loop, which has written vest 53 and camouflage 0 into this record
        // too. Slot 9 stays zero, as the 2-pocket vest has no pocket 3 to hold the knife.
        put(saved, kRecord0 + 6 * 12, {50, 99, 100});  // soldier 1's vest; the knife is lost
        saved[kRecord0 + 433] = 255;
        return saved;
    }

    Bytes original = game();
    fs::path dir_;
};

TEST_F(ApplyTest, EachKindOfFieldWritesItsBytes) {
    // One edit, the bytes it must change at absolute file offsets, and a piece of the printed
    // output. The bytes are laid over plain_save, since a save rewrites the records of all present
    // soldiers even when one field is edited.
    struct Case {
        const char* edits;
        std::vector<std::pair<std::size_t, Bytes>> bytes;  // over what a plain save writes
        const char* line;                                  // printed among the changes
    };
    const std::size_t r0 = kRecord0, r1 = kRecord0 + 512;
    // The expected bytes show each field's form: a name is capitalised and padded with spaces to
    // six bytes, camouflage is 255 or 0, and marksmanship and expert class lie side by side at 401
    // and 402. Given vest 53, soldier 1 keeps his knife: 28 + 9 * 12 = 136 gets item 15 where a
    // plain save leaves zeros. The cash bonus writes three bytes at 20720, far past the records.
    const std::vector<Case> cases = {
        {R"({"soldiers": [{"number": 1, "name": "zed"}]})",
         {{r0 + 366, {'Z', 'e', 'd', ' ', ' ', ' '}}},
         "soldier 1 name: \"Hale\" -> \"Zed\"\n"},
        {R"({"soldiers": [{"number": 1, "camouflaged": false}]})",
         {{r0 + 433, {0}}},
         "soldier 1 camouflage: yes -> no\n"},
        {R"({"soldiers": [{"number": 2, "camouflaged": true}]})",
         {{r1 + 433, {255}}},
         "soldier 2 camouflage: no -> yes\n"},
        {R"({"soldiers": [{"number": 2, "items": [{"slot": "left_hand", "caption": "gren"}]}]})",
         {{r1, {28, 5, 100, 0, 0, 0, 0, 0, 100, 100, 100, 100}}},
         "soldier 2 left hand:  --  0 -> gren 28\n"},
        {R"({"soldiers": [{"number": 2, "items": [{"slot": "pocket_5", "value": 15}]}]})",
         {{r1 + 11 * 12, {15, 99, 100}}},
         "soldier 2 pocket 5:  --  0 -> knif 15\n"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "vest", "caption": "5Vst"}]}]})",
         {{r0 + 6 * 12, {53, 99, 100}}, {r0 + 9 * 12, {15, 99, 100}}},
         "soldier 1 pocket 3: knif 15 lost -> knif 15\n"},
        {R"({"soldiers": [{"number": 2, "points": {"health": 73, "marksmanship": 100,
                                                    "expert_class": 9}}]})",
         {{r1 + 387, {73, 73}}, {r1 + 401, {100, 9}}},
         "soldier 2 health: 80 -> 73\n"},
        {R"({"cash_bonus": true})", {{20720, {0x00, 0x00, 0x0B}}}, "cash bytes: "},
    };
    const Bytes plain = plain_save();
    for (const Case& c : cases) {
        // Each case starts from the same file and no backup, so that the backup checked below is
        // the one this run made.
        ASSERT_TRUE(savegen::write_file(path("GAME.SAV"), original));
        fs::remove(path("GAME.SAV~"));
        const Finished run = apply(c.edits);
        EXPECT_EQ(run.status, 0) << c.edits << run.err;
        EXPECT_EQ(run.err, "") << c.edits;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << c.edits << "\n" << run.out;
        // Whole files are compared, so a byte changed anywhere but in the plain save's places and
        // this case's own fails the test.
        Bytes want = plain;
        for (const auto& [offset, written] : c.bytes) put(want, offset, written);
        EXPECT_EQ(bytes("GAME.SAV"), want) << c.edits;
        EXPECT_EQ(bytes("GAME.SAV~"), original) << c.edits;
    }
}

// A value is checked for its range before it is checked for being whole: 10.5 for expert_class
// lies outside 1 to 9, while 5.5 for health lies within 0 to 100 and is refused as no whole
// number. The message repeats the value, cut to sixty characters: a 1 with 400 zeros shows as 1,
// 59 zeros and three dots. 1e400 overflows a double and is repeated as written; 1e20 fits and
// comes back as 1e+20.
TEST_F(ApplyTest, EveryInvalidEditIsRefusedAndNothingWritten) {
    // The edits, and the message after "ironmarch-editor: EDITS: ".
    const std::vector<testing::TestCase<std::string, std::string>> cases = {
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "head", "caption": "kVst"}]}]})",
         "soldier 1, head: \"kVst\": the slot cannot hold that item"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "vest", "value": 45}]}]})",
         "soldier 1, vest: 45: the slot cannot hold that item"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "left_hand", "value": 18}]}]})",
         "soldier 1, left_hand: 18: the slot cannot hold that item"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "eyes", "caption": "xxxx"}]}]})",
         "soldier 1, eyes.caption: \"xxxx\": no item has that caption"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "eyes", "caption": "gasM",
              "value": 39}]}]})",
         "soldier 1, eyes: {\"caption\":\"gasM\",\"slot\":\"eyes\",\"value\":39}: the caption "
         "and the value name different items"},
        {R"({"soldiers": [{"number": 2, "points": {"health": 101}}]})",
         "soldier 2, health: 101: out of range, 0 to 100"},
        {R"({"soldiers": [{"number": 2, "points": {"expert_class": 0}}]})",
         "soldier 2, expert_class: 0: out of range, 1 to 9"},
        {R"({"soldiers": [{"number": 2, "points": {"expert_class": 10.5}}]})",
         "soldier 2, expert_class: 10.5: out of range, 1 to 9"},
        // Numbers beyond what a double holds are refused by their field, as they were written.
        {R"({"soldiers": [{"number": 2, "points": {"health": 1e400}}]})",
         "soldier 2, health: 1e400: out of range, 0 to 100"},
        {R"({"soldiers": [{"number": 2, "points": {"wisdom": -2E+999}}]})",
         "soldier 2, wisdom: -2E+999: out of range, 0 to 100"},
        {"{\"soldiers\": [{\"number\": 2, \"points\": {\"health\": 1" + std::string(400, '0') +
             "}}]}",
         "soldier 2, health: 1" + std::string(59, '0') + "...: out of range, 0 to 100"},
        {R"({"soldiers": [{"number": 2, "points": {"health": 1e20}}]})",
         "soldier 2, health: 1e+20: out of range, 0 to 100"},
        {R"({"soldiers": [{"number": 1e400}]})",
         "number: 1e400: a soldier is picked by his number, 1 to 8"},
        {R"({"x": [1, 1e400]})", "edits.x: [1,1e400]: unknown field"},
        {R"({"day": 1e400})", "day: 1e400: cannot be changed"},
        {R"({"soldiers": [{"number": 2, "items": [{"slot": "head", "value": 500}]}]})",
         "soldier 2, head.value: 500: out of range, 0 to 121"},
        {R"({"soldiers": [{"number": 2, "points": {"health": 5.5}}]})",
         "soldier 2, health: 5.5: not a whole number"},
        {R"({"soldiers": [{"number": 2, "name": "Bartholomew"}]})",
         "soldier 2, name: \"Bartholomew\": longer than six characters"},
        {R"({"soldiers": [{"number": 2, "name": "\u20ac"}]})",
         "soldier 2, name: \"\\u20ac\": a character the saved game cannot store"},
        {R"({"soldiers": [{"number": 3, "name": "Bob"}]})",
         "soldier 3, name: \"Bob\": the soldier is absent and cannot be edited"},
        {R"({"soldiers": [{"number": 3, "items": [{"slot": "left_hand", "value": 4}]}]})",
         "soldier 3, left_hand: 4: the soldier is absent and cannot be edited"},
        {R"({"soldiers": [{"number": 2, "camouflaged": "yes"}]})",
         "soldier 2, camouflaged: \"yes\": not true or false"},
        {R"({"soldiers": [{"number": 2, "present": false}]})",
         "soldier 2, present: false: cannot be changed"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "pocket_3", "lost": false}]}]})",
         "soldier 1, pocket_3.lost: false: cannot be changed"},
        {R"({"day": 5})", "day: 5: cannot be changed"},
        {R"({"cash_bytes": [0, 0, 11]})", "cash_bytes: [0,0,11]: cannot be changed"},
        {R"({"cash_bonus": "on"})", "cash_bonus: \"on\": not true or false"},
        {R"({"soldiers": [{"number": 9}]})",
         "number: 9: a soldier is picked by his number, 1 to 8"},
        {R"({"soldiers": [{"name": "Bob"}]})",
         "number: null: a soldier is picked by his number, 1 to 8"},
        {R"({"soldiers": [{"number": 1, "nmae": "Bob"}]})",
         "soldier 1, nmae: \"Bob\": unknown field"},
        {R"({"soldiers": [{"number": 1, "points": {"helth": 50}}]})",
         "soldier 1, points.helth: 50: unknown field"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "hand", "value": 4}]}]})",
         "soldier 1, slot: \"hand\": no such slot"},
        {R"({"soldiers": [{"number": 1, "items": [{"slot": "head", "vaule": 35}]}]})",
         "soldier 1, vaule: 35: unknown field"},
        {R"({"cash": true})", "edits.cash: true: unknown field"},
        {R"({"soldiers": {"number": 1}})", "soldiers: {\"number\":1}: not a JSON array"},
        {R"([1, 2])", "edits: [1,2]: not a JSON object"},
        // An array nested without end is named by its kind, a long value cut.
        {"{\"day\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "day: an array: cannot be changed"},
        // Where a soldier's number or a slot would be: looked at, never copied.
        {"{\"soldiers\": [{\"number\": " + std::string(100000, '[') + std::string(100000, ']') +
             "}]}",
         "number: an array: a soldier is picked by his number, 1 to 8"},
        {"{\"day\": \"" + std::string(100, 'x') + "\"}",
         "day: \"" + std::string(59, 'x') + "...: cannot be changed"},
        // A number above what a long long holds is not wrapped round.
        {R"({"soldiers": [{"number": 2, "points": {"agility": 18446744073709551615}}]})",
         "soldier 2, agility: 18446744073709551615: out of range, 0 to 100"},
        // A valid edit beside an invalid one is not written either.
        {R"({"cash_bonus": true, "soldiers": [{"number": 2, "points": {"agility": 200}}]})",
         "soldier 2, agility: 200: out of range, 0 to 100"},
    };
    // GAME.SAV is not restored between the cases, since each must leave it alone; one stray write
    // fails its own case and the later ones too.
    for (const auto& c : cases) {
        const Finished run = apply(c.in);
        EXPECT_EQ(run.status, 1) << c.in;
        EXPECT_EQ(run.err, "ironmarch-editor: " + path("edits.json") + ": " + c.out + "\n") << c.in;
        EXPECT_EQ(run.out, "") << c.in;
        EXPECT_EQ(bytes("GAME.SAV"), original) << c.in;
        EXPECT_FALSE(fs::exists(path("GAME.SAV~"))) << c.in;
    }
}

// Positions count from 1 and point at the offending token: the 14 characters of {"soldiers": [ put
// the missing rest at column 15, and a wrong word such as tru is named whole, from its first
// letter. Two accented letters take four bytes but two columns, so the 2 after them stands at
// column 10, not 12.
TEST_F(ApplyTest, MalformedEditsSayWhereAndWhatAndWriteNothing) {
    // The edits, and the message after "not valid JSON: ".
    const testing::TestCase<std::string, std::string> cases[] = {
        {R"({"soldiers": [)", "line 1, column 15: the text ends before the JSON value does"},
        {"", "line 1, column 1: the text ends before the JSON value does"},
        {"{\n  \"soldiers\": [\n    {\"number\": 1,}\n  ]\n}", "line 3, column 18: unexpected '}'"},
        {R"({"day" 4})", "line 1, column 8: unexpected '4'"},
        {R"({"cash_bonus": yes})", "line 1, column 16: unexpected 'yes'"},
        {R"({"cash_bonus": tru})", "line 1, column 16: unexpected 'tru'"},
        {R"({"day": 4} {})", "line 1, column 12: more after the end of the JSON value: '{'"},
        // Columns count characters, not bytes.
        {"{\"\u00e9\u00e9\": 1 2}", "line 1, column 10: unexpected '2'"},
        {"{\"name\xC3\xA9\xC3\xA9\": 1 2}", "line 1, column 14: unexpected '2'"},
        {R"({"name": "Ivo)",
         "line 1, column 14: the text ends inside a string: its closing "
         "quote is missing"},
        {R"({"name": "\x"})", "line 1, column 12: a backslash escape that JSON does not know"},
        {R"({"name": "\u00"})", "line 1, column 15: a \\u escape needs four hexadecimal digits"},
        {"{\"name\": \"I\tvo\"}", "line 1, column 12: a control character inside a string"},
        {"{\"name\": \"\xFF\"}", "line 1, column 11: bytes that are not UTF-8 inside a string"},
        // A control character in the text reaches no terminal.
        {"{\"\x1B[2J\x07", "line 1, column 3: a control character inside a string"},
        {"\x1B[2J", "line 1, column 1: unexpected '\\x1B'"},
        {"-", "line 1, column 2: the text ends before the JSON value does"},
    };
    for (const auto& c : cases) {
        const Finished run = apply(c.in);
        EXPECT_EQ(run.status, 1) << c.in;
        EXPECT_EQ(run.err,
                  "ironmarch-editor: " + path("edits.json") + ": not valid JSON: " + c.out + "\n")
            << c.in;
        EXPECT_EQ(run.out, "") << c.in;
        EXPECT_EQ(bytes("GAME.SAV"), original) << c.in;
    }
    // One look after the loop is enough: nothing here removes a backup, so one made by any case
    // would still be there.
    EXPECT_FALSE(fs::exists(path("GAME.SAV~")));
}

TEST_F(ApplyTest, FilesThatAreNoSavedGameWriteNothing) {
    // The bytes are those of a good saved game, so the name alone can be the reason for the
    // refusal.
    ASSERT_TRUE(savegen::write_file(path("notes.txt"), original));
    ASSERT_TRUE(savegen::write_file(path("TINY.SAV"), Bytes(100, 1)));
    fs::create_directory(path("DIR.SAV"));
    // A plain open of a FIFO for reading waits until someone opens it for writing, and nobody does
    // here: the editor has to find out what it is without such an open, or the test would hang.
    ASSERT_EQ(mkfifo(path("PIPE.SAV").c_str(), 0600), 0);
    // The link's own name ends in .SAV, so the answer "a device" shows that its target is what
    // counts.
    fs::create_symlink("/dev/null", path("NULL.SAV"));
    const std::string good = edits(R"({"cash_bonus": true})");
    // A file, and the message after its name.
    const testing::TestCase<std::string, std::string> targets[] = {
        {path("notes.txt"), "not a saved game: the name does not end in .SAV"},
        {path("TINY.SAV"), "not a saved game: 100 bytes, too short to hold a soldier's record"},
        {path("DIR.SAV"), "not a saved game: a directory"},
        {path("PIPE.SAV"), "not a saved game: a FIFO"},
        {path("NULL.SAV"), "not a saved game: a device"},
        {path("GONE.SAV"), "no such file"},
    };
    for (const auto& t : targets) {
        const Finished run = run_program({IRONMARCH_EDITOR, "--apply", good, t.in});
        EXPECT_EQ(run.status, 1) << t.in;
        EXPECT_EQ(run.err, "ironmarch-editor: " + t.in + ": " + t.out + "\n");
    }
    EXPECT_EQ(bytes("notes.txt"), original);
    EXPECT_EQ(bytes("TINY.SAV"), Bytes(100, 1));
    const Finished no_edits =
        run_program({IRONMARCH_EDITOR, "--apply", path("none.json"), path("GAME.SAV")});
    EXPECT_EQ(no_edits.status, 1);
    EXPECT_EQ(no_edits.err, "ironmarch-editor: " + path("none.json") + ": Can't read the edits\n");

    // The cash bytes lie beyond the end of a file of the image's length: refused before
    // anything is written, as SAVE refuses it.
    ASSERT_TRUE(
        savegen::write_file(path("GAME.SAV"), Bytes(original.begin(), original.begin() + 4124)));
    // 4124 bytes is 28 + 8 * 512: the file ends with the eighth record, long enough to be taken as
    // a saved game but short of offset 20720, where the cash bytes go. The message names the edits
    // file, not the saved game, as for other refused edits.
    const Finished cash = apply(R"({"cash_bonus": true})");
    EXPECT_EQ(cash.status, 1);
    EXPECT_EQ(cash.err, "ironmarch-editor: " + path("edits.json") +
                            ": cash_bonus: true: the file ends before the cash bytes\n");
    EXPECT_EQ(bytes("GAME.SAV"), Bytes(original.begin(), original.begin() + 4124));
}

TEST_F(ApplyTest, TheJsonOfAGameAppliedUnchangedWritesWhatAnySaveWrites) {
    const Finished json = run_program({IRONMARCH_EDITOR, "--json", path("GAME.SAV")});
    ASSERT_EQ(json.status, 0);
    // The whole output of --json serves as the edits, so each field it prints must be accepted
    // when its value is the one in the file.
    const Finished run = apply(json.out);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(bytes("GAME.SAV"), plain_save());
    // No field changed but the knife that soldier 1's vest cannot hold, which every save
    // leaves behind: the names are stored as they read.
    const std::string lost = "soldier 1 pocket 3: knif 15 lost ->  --  0 lost\n";
    // With position 0, rfind matches only at the start, so the knife's line comes first and the
    // cash line straight after it, with no other change between.
    EXPECT_EQ(run.out.rfind(lost + "cash bytes: ", 0), 0u) << run.out;
    // Applied again, nothing at all changes.
    const Finished again = apply(json.out);
    EXPECT_EQ(again.status, 0);
    // The game now lacks the knife it had when the JSON was printed, and applying that JSON does
    // not bring it back. The cash bytes are the builder's random ones, as a plain save changes
    // nothing past the records.
    EXPECT_EQ(again.out, "cash bytes: E4 FE CE\nother bytes differing: 0\n");
    EXPECT_EQ(bytes("GAME.SAV"), plain_save());
}

TEST_F(ApplyTest, DryRunPrintsTheChangesAndWritesNothing) {
    const std::string text = R"({"soldiers": [{"number": 2, "points": {"wisdom": 99}}]})";
    const Finished dry = apply(text, {"--dry-run"});
    EXPECT_EQ(dry.status, 0);
    EXPECT_NE(dry.out.find("soldier 2 wisdom: 44 -> 99\n"), std::string::npos) << dry.out;
    // The last line says that nothing was written; with --json the output stays one JSON
    // value and standard error says it.
    const std::string kNothing = "--dry-run: nothing was written\n";
    // Stands on the line break before the closing count, so the search for that line's own end
    // starts one further on. What follows must be exactly kNothing and then the end of the output.
    const std::size_t last = dry.out.rfind("\nother bytes differing: ");
    ASSERT_NE(last, std::string::npos) << dry.out;
    EXPECT_EQ(dry.out.find('\n', last + 1) + 1 + kNothing.size(), dry.out.size()) << dry.out;
    EXPECT_TRUE(dry.out.ends_with(kNothing)) << dry.out;
    EXPECT_EQ(dry.err, "");
    const Finished dry_json = apply(text, {"--dry-run", "--json"});
    EXPECT_EQ(dry_json.status, 0);
    // The parser throws on anything after the JSON value, so this also shows that the notice
    // stayed out of standard output.
    EXPECT_EQ(nlohmann::json::parse(dry_json.out)["equal"], false);
    EXPECT_EQ(dry_json.err, kNothing);
    EXPECT_EQ(bytes("GAME.SAV"), original);
    EXPECT_FALSE(fs::exists(path("GAME.SAV~")));

    const Finished real = apply(text);
    // The notice is the only difference between the two outputs: the dry run must work out the
    // very changes that the save makes.
    EXPECT_EQ(real.out + kNothing, dry.out);
    EXPECT_EQ(real.err, "");
    EXPECT_EQ(bytes("GAME.SAV~"), original);
    // 28 + 512 + 397 = 937 is the offset of soldier 2's wisdom, which held 44.
    EXPECT_EQ(bytes("GAME.SAV")[kRecord0 + 512 + 397], 99);

    // Each run is one save, so each keeps the file before it as the backup.
    const Bytes first = bytes("GAME.SAV");
    // This second save replaces the backup, which then holds the file with wisdom 99 and no longer
    // the original.
    ASSERT_EQ(apply(R"({"cash_bonus": true})").status, 0);
    EXPECT_EQ(bytes("GAME.SAV~"), first);
}

TEST_F(ApplyTest, NoBackupKeepsNoneAndJsonPrintsTheChangesAsJson) {
    const Finished run = apply(R"({"soldiers": [{"number": 2, "points": {"wisdom": 99}}]})",
                               {"--no-backup", "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(path("GAME.SAV~")));
    const nlohmann::json diff = nlohmann::json::parse(run.out);
    EXPECT_EQ(diff["equal"], false);
    const nlohmann::json wisdom = {{"soldier", 2}, {"field", "wisdom"}, {"from", 44}, {"to", 99}};
    // The knife is listed though the edits do not name it, because saving drops it. The pocket
    // itself stays beyond the vest's two, so lost is true on both sides.
    const nlohmann::json knife = {{"soldier", 1},
                                  {"field", "pocket_3"},
                                  {"from", {{"caption", "knif"}, {"value", 15}, {"lost", true}}},
                                  {"to", {{"caption", " -- "}, {"value", 0}, {"lost", true}}}};
    // Arrays compare in order, so soldier 1's change must come before soldier 2's, and a third
    // change would fail.
    EXPECT_EQ(diff["changes"], nlohmann::json::array({knife, wisdom}));
}

// "-" reads the edits from standard input, so jq's output can go straight in.
TEST_F(ApplyTest, EditsFromStandardInput) {
    // The shell gives the words after the script to $0 and $1, so the paths need no quoting of
    // their own inside it. A pipeline's exit status is that of its last command, here the editor.
    const Finished run = run_program(
        {"/bin/sh", "-c",
         "echo '{\"soldiers\": [{\"number\": 2, \"points\": {\"wisdom\": 99}}]}' | \"$0\" "
         "--apply - \"$1\"",
         IRONMARCH_EDITOR, path("GAME.SAV")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("soldier 2 wisdom: 44 -> 99\n"), std::string::npos) << run.out;
    EXPECT_EQ(bytes("GAME.SAV")[kRecord0 + 512 + 397], 99);
}

TEST(ApplyOptionsTest, WrongCommandLinesExitTwoWithTheUsageHint) {
    // The arguments, and the message before the usage hint.
    const testing::TestCase<std::vector<std::string>, std::string> cases[] = {
        {{"--apply", "e.json"}, "missing file operand"},
        {{"--apply", "e.json", "A.SAV", "B.SAV"}, "extra operand"},
        {{"--diff", "A.SAV"}, "missing file operand"},
        {{"--diff", "A.SAV", "B.SAV", "C.SAV"}, "extra operand"},
        {{"--dry-run", "A.SAV"}, "--dry-run goes with --apply only"},
        {{"--diff", "--dry-run", "A.SAV", "B.SAV"},
         "--dry-run and --no-backup go with --apply only"},
        {{"--diff", "--no-backup", "A.SAV", "B.SAV"},
         "--dry-run and --no-backup go with --apply only"},
        {{"--print", "--apply", "e.json", "A.SAV"},
         "--print cannot be combined with --apply or --diff"},
        {{"--apply", "e.json", "--diff", "A.SAV", "B.SAV"},
         "--apply and --diff cannot be combined"},
    };
    // The test makes none of the files it names: the command line is judged by itself, with status
    // 2 where a refused edit or file gives 1.
    for (const auto& c : cases) {
        std::vector<std::string> argv = {IRONMARCH_EDITOR};
        argv.insert(argv.end(), c.in.begin(), c.in.end());
        const Finished run = run_program(argv);
        EXPECT_EQ(run.status, 2) << c.out;
        EXPECT_EQ(run.err, "ironmarch-editor: " + c.out +
                               "\nTry 'ironmarch-editor --help' for more information.\n");
        EXPECT_EQ(run.out, "");
    }
    // Only a piece of this message is checked, so its other words may vary.
    const Finished missing = run_program({IRONMARCH_EDITOR, "--apply"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("requires an argument"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace ironmarch::cli_test
