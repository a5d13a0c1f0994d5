// A saved game that a save cut short left torn, its journal beside it: --apply starts from the
// file as it was before that save, as the editor's own loading does, never from the torn bytes.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/apply.h"
#include "model/game_file.h"
#include "savegen.h"
#include "support/cut_off_save.h"

namespace ironmarch::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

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
    const Bytes expected = testing::read_bytes(game);
    ASSERT_NE(expected, original);

    // A save cut off got half of its new bytes into soldier 1's name.
    ASSERT_TRUE(savegen::write_file(game, original));
    testing::cut_off_save(game, original, 28, {'T', 'o', 'r', 'n', 'u', 'p'}, 3);

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(apply_edits_file(model::posix_file_calls(), {edits, game, false, false, false},
                               report::Charset::Ascii),
              0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::read_bytes(game), expected);
    EXPECT_FALSE(fs::exists(dir / "GAME.SAV~journal"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ironmarch::cli
