// --apply under file calls that fail one at a time, every call of the run in turn: each
// failure ends in its message with status 1 and the saved game as it was, or (where the call
// is repeated or its failure harmless) in the whole save; never a crash, a hang, a leaked
// descriptor or a silent success.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/apply.h"
#include "savegen.h"
#include "support/faulty_file_calls.h"

namespace ironmarch::cli {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Fault {
    int err;  // 0: a short transfer
    const char* name;
};

TEST(ApplyFaultsTest, EveryFailingCallEndsInItsMessageWithTheFileAsItWas) {
    const fs::path dir =
        fs::temp_directory_path() / ("im_apply_faults_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path game = dir / "GAME.SAV", edits = dir / "edits.json", backup = dir / "GAME.SAV~";
    savegen::SaveBuilder b = savegen::SaveBuilder::random(24576, 3);
    b.name(0, "Hale").item(0, 6, 53);
    const Bytes original = b.bytes();
    std::ofstream(edits) << R"({"cash_bonus": true, "soldiers": [{"number": 1, "name": "Ziva",
                               "items": [{"slot": "left_hand", "caption": "gren"}]}]})";

    // The bytes of a save that goes through, and the number of calls it makes.
    ASSERT_TRUE(savegen::write_file(game, original));
    model::FaultyFileCalls probe;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(apply_edits_file(probe, {edits, game, false, true, false}, report::Charset::Ascii),
              0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const Bytes saved = read(game);
    ASSERT_NE(saved, original);
    const std::size_t calls_made = probe.log().size();

    for (const Fault fault :
         {Fault{EIO, "EIO"}, Fault{ENOSPC, "ENOSPC"}, Fault{EINTR, "EINTR"}, Fault{0, "short"}}) {
        for (int n = 1;; ++n) {
            ASSERT_TRUE(savegen::write_file(game, original));
            fs::remove(backup);
            model::FaultyFileCalls calls;
            if (fault.err)
                calls.fail_call(n, fault.err);
            else
                calls.shorten_call(n);
            ::testing::internal::CaptureStdout();
            ::testing::internal::CaptureStderr();
            const int status =
                apply_edits_file(calls, {edits, game, false, true, false}, report::Charset::Ascii);
            const std::string out = ::testing::internal::GetCapturedStdout();
            const std::string err = ::testing::internal::GetCapturedStderr();
            if (!calls.fault_hit()) {
                EXPECT_EQ(status, 0);
                EXPECT_GE(static_cast<std::size_t>(n), calls_made);
                break;
            }
            const std::string what = std::string(fault.name) + " at call " + std::to_string(n) +
                                     " (" + std::string(model::file_call_name(calls.log().back())) +
                                     ")";
            EXPECT_EQ(calls.open_descriptors(), 0u) << what;
            // An error (not an interruption) in any call fails the run, but for the look for
            // stale temporary files of backups, a clean-up only.
            const bool cleanup =
                calls.log()[static_cast<std::size_t>(n) - 1] == model::FileCall::List;
            if ((fault.err == EIO || fault.err == ENOSPC) && !cleanup) {
                EXPECT_EQ(status, 1) << what;
            }
            if (status == 0) {
                EXPECT_EQ(read(game), saved) << what;
                EXPECT_EQ(read(backup), original) << what;
                EXPECT_EQ(out, printed) << what;
                EXPECT_EQ(err, "") << what;
            } else {
                EXPECT_EQ(status, 1) << what;
                EXPECT_EQ(read(game), original) << what;
                // A backup, where one was made, holds the file before the save.
                if (fs::exists(backup)) {
                    EXPECT_EQ(read(backup), original) << what;
                }
                EXPECT_EQ(out, "") << what;
                const bool named =
                    err == "ironmarch-editor: " + edits.string() + ": Can't read the edits\n" ||
                    err == "ironmarch-editor: " + game.string() + ": Can't read data!\n" ||
                    err == "ironmarch-editor: " + game.string() + ": Can't Save datas!\n";
                EXPECT_TRUE(named) << what << ": " << err;
            }
            // No temporary file is left beside the saved game.
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(name == "GAME.SAV" || name == "GAME.SAV~" || name == "edits.json")
                    << what << ": " << name;
            }
            ASSERT_LT(n, 1000) << "the calls never end";
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ironmarch::cli
