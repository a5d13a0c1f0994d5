// A saved game that a save cut short left torn, its journal beside it: --apply starts from the
// file as it was before that save, as the editor's own loading does, never from the torn bytes.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/apply.h"
#include "model/file_io.h"
#include "model/journal.h"
#include "savegen.h"

namespace ironmarch::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(TornSaveTest, ApplyStartsFromTheFileAsItWasBeforeTheSaveCutShort) {
    const fs::path dir = fs::temp_directory_path() / ("im_torn_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path game = dir / "GAME.SAV", edits = dir / "edits.json";
    savegen::SaveBuilder b = savegen::SaveBuilder::random(24576, 5);
    b.name(0, "Hale");
    const Bytes original = b.bytes();
    ASSERT_TRUE(savegen::write_file(game, original));
    std::ofstream(edits) << R"({"cash_bonus": true})";

    // What --apply writes into the untouched file.
    ASSERT_EQ(apply_edits_file(model::posix_file_calls(), {edits, game, false, false, false},
                               report::Charset::Ascii),
              0);
    const Bytes expected = read(game);
    ASSERT_NE(expected, original);

    // A save of a process that has ended got half of its new bytes into soldier 1's name.
    ASSERT_TRUE(savegen::write_file(game, original));
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    struct stat st {};
    ASSERT_EQ(::stat(game.c_str(), &st), 0);
    model::Journal j;
    j.pid = ended;
    j.device = st.st_dev;
    j.inode = st.st_ino;
    j.size = st.st_size;
    j.offset = 28;
    j.old_bytes.assign(original.begin() + 28, original.begin() + 34);
    j.new_bytes = {'T', 'o', 'r', 'n', 'u', 'p'};
    ASSERT_TRUE(savegen::write_file(dir / "GAME.SAV~journal", j.encode()));
    Bytes torn = original;
    std::copy_n(j.new_bytes.begin(), 3, torn.begin() + 28);
    ASSERT_TRUE(savegen::write_file(game, torn));

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(apply_edits_file(model::posix_file_calls(), {edits, game, false, false, false},
                               report::Charset::Ascii),
              0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(read(game), expected);
    EXPECT_FALSE(fs::exists(dir / "GAME.SAV~journal"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ironmarch::cli
