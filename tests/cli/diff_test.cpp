// --diff A B of the built editor: a save against its backup, equal files, files of different
// lengths, the exit statuses of cmp, and the JSON form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_program.h"
#include "savegen.h"

namespace ironmarch::cli_test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives each test an empty directory. No save is written in advance, unlike in ApplyTest: a test
// writes the files it compares.
class DiffTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("im_diff_test_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the full path so that a call can stand as an argument of diff(). GoogleTest's ASSERT
    // macros need a function returning void, hence EXPECT_TRUE.
    std::string write(const std::string& name, const Bytes& bytes) const {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(savegen::write_file(path, bytes));
        return path;
    }
    Finished diff(const std::string& a, const std::string& b, bool json = false) const {
        std::vector<std::string> argv = {IRONMARCH_EDITOR, "--diff", a, b};
        if (json) argv.insert(argv.begin() + 1, "--json");
        return run_program(argv);
    }

    fs::path dir_;
};

// Two calls give equal bytes, which the tests rely on when they count differences. The builder is
// returned, not its bytes, so that a test can alter it first. Points, cash bytes and slots other
// than the vest keep their random fill; soldier 5 (i == 4) is absent.
savegen::SaveBuilder team() {
    savegen::SaveBuilder b = savegen::SaveBuilder::random(24576, 5);
    b.day(9).header_text("Diff test");
    for (int i = 0; i < 8; ++i) {
        b.name(i, i == 4 ? "" : "Sol" + std::string(1, static_cast<char>('a' + i)));
        b.camouflage(i, 0).item(i, 6, 53);
    }
    return b;
}

TEST_F(DiffTest, ASaveAgainstItsBackupShowsEveryChangedFieldAndExitsOne) {
    const Bytes before = team().bytes();
    const std::string game = write("GAME.SAV", before);
    const std::string text = R"({"cash_bonus": true, "soldiers": [
            {"number": 2, "name": "Ziva", "camouflaged": true,
             "items": [{"slot": "vest", "value": 50}, {"slot": "head", "caption": "kHel"}],
             "points": {"wisdom": 7}}]})";
    const std::string edits = write("edits.json", Bytes(text.begin(), text.end()));
    const Finished run = run_program({IRONMARCH_EDITOR, "--apply", edits, game});
    ASSERT_EQ(run.status, 0) << run.err;
    // The backup left by --apply is the earlier state, so it goes first and the arrows run from
    // old to new.
    const Finished d = diff(game + "~", game);
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.err, "");
    // What --apply printed is what --diff of the backup and the save prints.
    EXPECT_EQ(d.out, run.out);
    // The old head item, wisdom and cash bytes are random, so those lines are checked by their
    // beginning and end, leaving the old value out.
    for (const char* line : {
             "soldier 2 name: \"Solb\" -> \"Ziva\"\n",
             "soldier 2 camouflage: no -> yes\n",
             "soldier 2 head: ",
             " -> kHel 37\n",
             "soldier 2 vest: 5Vst 53 -> 2Vst 50\n",
             "soldier 2 wisdom: ",
             " -> 7\n",
             "cash bytes: ",
             " -> 00 00 0B\n",
             "other bytes differing: ",
         })
        EXPECT_NE(d.out.find(line), std::string::npos) << line << "\n" << d.out;
    // The absent soldier 5 has no line.
    EXPECT_EQ(d.out.find("soldier 5 "), std::string::npos) << d.out;
}

TEST_F(DiffTest, EqualFilesExitZeroAndTroubleTwo) {
    const Bytes bytes = team().bytes();
    const Finished same = diff(write("A.SAV", bytes), write("B.SAV", bytes));
    EXPECT_EQ(same.status, 0);
    // The first line shows the random cash bytes and is cut off. The rest must be exactly this
    // line, so a line for a changed field would fail.
    EXPECT_EQ(same.out.substr(same.out.find('\n')), "\nother bytes differing: 0\n");
    const Finished gone = diff(write("C.SAV", bytes), (dir_ / "GONE.SAV").string());
    EXPECT_EQ(gone.status, 2);
    EXPECT_EQ(gone.err,
              "ironmarch-editor: " + (dir_ / "GONE.SAV").string() + ": Can't read data!\n");
    EXPECT_EQ(gone.out, "");
    fs::create_directory(dir_ / "D.SAV");
    // C.SAV was written above and can be read, so the directory is what causes the trouble.
    EXPECT_EQ(diff((dir_ / "D.SAV").string(), (dir_ / "C.SAV").string()).status, 2);
}

// A byte that no field shows counts among the other bytes, and so does every byte beyond
// the shorter file's end; a file too short for the cash bytes shows none.
TEST_F(DiffTest, OtherBytesAndFilesOfDifferentLengths) {
    savegen::SaveBuilder a = team();
    savegen::SaveBuilder b = team();
    // Byte 228 lies in soldier 1's record between the items, which end at 28 + 144, and the name
    // at 28 + 366. Adding 1 changes it whatever its random value: 255 becomes 0 in the cast.
    b.byte(28 + 200, static_cast<std::uint8_t>(a.bytes()[28 + 200] + 1));  // not a field
    // The offset is 5524, past the soldiers' records, which end at 4124. The random byte may
    // already be 0, which byte_differed allows for.
    b.byte(30000 - 24576 + 100, 0);                                        // within both
    b.camouflage(0, 7);  // 0 -> 7: shown as a field
    Bytes longer = b.bytes();
    longer.insert(longer.end(), 10, 0xEE);
    const Finished run = diff(write("A.SAV", a.bytes()), write("B.SAV", longer));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("soldier 1 camouflage: no -> yes\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("length: 24576 -> 24586 bytes\n"), std::string::npos) << run.out;
    // One changed record byte, ten appended bytes and the zeroed one make 12, or 11 if that was 0
    // before. Camouflage is not counted, as a field shows it.
    const bool byte_differed = a.bytes()[30000 - 24576 + 100] != 0;
    EXPECT_NE(
        run.out.find("other bytes differing: " + std::to_string(1 + 10 + byte_differed) + "\n"),
        std::string::npos)
        << run.out;

    const Bytes image(a.bytes().begin(), a.bytes().begin() + 4124);
    const Finished shorter = diff(write("A.SAV", a.bytes()), write("IMAGE.SAV", image), true);
    EXPECT_EQ(shorter.status, 1);
    const nlohmann::json json = nlohmann::json::parse(shorter.out);
    EXPECT_EQ(json["equal"], false);
    EXPECT_EQ(json["length"], nlohmann::json({{"from", 24576}, {"to", 4124}}));
    EXPECT_EQ(json["cash_bytes"]["to"], nlohmann::json::array());
    EXPECT_EQ(json["cash_bytes"]["from"].size(), 3u);
    // 4124 is 28 + 8 * 512, so the image holds the eight records whole and no field differs.
    EXPECT_EQ(json["changes"], nlohmann::json::array());
    // Of the 20452 bytes past the image's end, three are the cash bytes, which have their own
    // entry, so 20449 remain.
    EXPECT_EQ(json["other_bytes"], 24576 - 4124 - 3);
}

TEST_F(DiffTest, ANameWithoutSavOrAFileTooShortIsWarnedOfAndStillCompared) {
    const Bytes bytes = team().bytes();
    const std::string a = write("a.txt", bytes);
    const std::string tiny = write("TINY.SAV", Bytes(10, 0));
    // --apply refuses such files; --diff warns in the order of the operands and goes on. Status 1
    // reports a difference, not a failure.
    const Finished run = diff(a, tiny);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ironmarch-editor: " + a + ": warning: the name does not end in .SAV\n" +
                           "ironmarch-editor: " + tiny +
                           ": warning: 10 bytes, too short to hold a soldier's record\n");
    // The name lies beyond the ten bytes and reads as empty.
    EXPECT_NE(run.out.find("soldier 1 name: \"Sola\" -> \"\"\n"), std::string::npos) << run.out;
    // A backup's name, NAME.SAV~, is a saved game's.
    EXPECT_EQ(diff(write("B.SAV~", bytes), write("B.SAV", bytes)).err, "");
}

}  // namespace
}  // namespace ironmarch::cli_test
