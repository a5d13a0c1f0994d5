#include "model/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "model/faulty_file_calls.h"
#include "savegen.h"
#include "temp_dir.h"

namespace ironmarch::model {
namespace {

// Remembers the flags of the last open.
class FlagRecorder : public FileCalls {
  public:
    int open(const char* path, int flags) override {
        flags_ = flags;
        return FileCalls::open(path, flags);
    }
    int flags() const { return flags_; }

  private:
    int flags_ = -1;
};

class FileIo : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.ok()); }
    std::string make(const std::string& name, std::size_t length, std::uint32_t seed) {
        const std::string path = dir_.file(name);
        write_bytes(path, savegen::random_bytes(length, seed));
        return path;
    }
    TempDir dir_;
};

TEST_F(FileIo, ReadsTheFirstImageBytesOrTheWholeShorterFile) {
    for (std::size_t length : {std::size_t{0}, std::size_t{920}, kImageSize, std::size_t{24576}}) {
        const std::string path = make("GAME.SAV", length, 5);
        const auto image = read_image(posix_file_calls(), path);
        ASSERT_TRUE(image.has_value()) << length;
        const auto bytes = read_bytes(path);
        EXPECT_EQ(*image, std::vector<std::uint8_t>(
                              bytes.begin(),
                              bytes.begin() + static_cast<long>(std::min(length, kImageSize))));
    }
}

TEST_F(FileIo, ReadsWithoutWriteAccessAndWithoutBlocking) {
    const std::string path = make("LOCKED.SAV", kImageSize, 6);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    FlagRecorder calls;
    EXPECT_TRUE(read_image(calls, path).has_value());
    EXPECT_EQ(calls.flags() & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(calls.flags() & (O_CLOEXEC | O_NOCTTY | O_NONBLOCK),
              O_CLOEXEC | O_NOCTTY | O_NONBLOCK);

    const std::vector<PatchByte> patch = {{0, 1}};
    write_patch(calls, path, patch);
    EXPECT_EQ(calls.flags() & O_ACCMODE, O_RDWR);
    EXPECT_EQ(calls.flags() & (O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_CREAT | O_TRUNC | O_APPEND),
              O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

TEST_F(FileIo, OnlyRegularFilesAreReadOrWritten) {
    const std::string fifo = dir_.file("PIPE.SAV");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = dir_.file("DIR.SAV");
    std::filesystem::create_directory(directory);
    const std::string vanished = dir_.file("GONE.SAV");
    const std::vector<PatchByte> patch = {{0, 1}};

    for (const std::string& path : {fifo, directory, std::string("/dev/null"), vanished}) {
        SCOPED_TRACE(path);
        FaultyFileCalls calls;
        EXPECT_FALSE(read_image(calls, path).has_value());
        EXPECT_FALSE(write_patch(calls, path, patch));
        EXPECT_EQ(calls.open_descriptors(), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(vanished));  // saving never creates a file
}

TEST_F(FileIo, WritesThePatchInPlaceInOneCallPerRun) {
    const std::string path = make("GAME.SAV", 64, 7);
    const std::string link = dir_.file("LINK.SAV");
    ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
    std::vector<std::uint8_t> expected = read_bytes(path);
    const std::vector<PatchByte> patch = {{10, 1}, {11, 2}, {12, 3}, {20, 4}, {21, 5}, {63, 6}};
    for (const PatchByte& byte : patch) expected[byte.offset] = byte.value;

    FaultyFileCalls calls;
    EXPECT_TRUE(write_patch(calls, path, patch));
    EXPECT_EQ(read_bytes(path), expected);
    EXPECT_EQ(read_bytes(link), expected);  // the same file, not a replaced copy
    const auto& log = calls.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), FileCall::Pwrite), 3);
    EXPECT_EQ(calls.open_descriptors(), 0u);
}

TEST_F(FileIo, APatchReachingTheEndOfTheFileWritesNothing) {
    const std::string path = make("SHORT.SAV", kImageSize, 8);
    const std::vector<std::uint8_t> before = read_bytes(path);
    const std::vector<PatchByte> patch = {{0, 1}, {4123, 2}, {20720, 0}, {20721, 0}, {20722, 11}};
    FaultyFileCalls calls;
    EXPECT_FALSE(write_patch(calls, path, patch));
    EXPECT_EQ(read_bytes(path), before);
    EXPECT_EQ(std::count(calls.log().begin(), calls.log().end(), FileCall::Pwrite), 0);
    EXPECT_EQ(calls.open_descriptors(), 0u);

    const std::vector<PatchByte> last_byte = {{4123, 2}};
    EXPECT_TRUE(write_patch(calls, path, last_byte));
    EXPECT_EQ(read_bytes(path).size(), kImageSize);
}

// A fault injected into one call, and what the operation makes of it.
enum class Injected { Eio, Enospc, Eintr, Short };

const Injected kFaults[] = {Injected::Eio, Injected::Enospc, Injected::Eintr, Injected::Short};

void inject(FaultyFileCalls& calls, int n, Injected fault) {
    switch (fault) {
        case Injected::Eio:
            calls.fail_call(n, EIO);
            break;
        case Injected::Enospc:
            calls.fail_call(n, ENOSPC);
            break;
        case Injected::Eintr:
            calls.fail_call(n, EINTR);
            break;
        case Injected::Short:
            calls.shorten_call(n);
            break;
    }
}

// Interrupted reads, pwrites and fsyncs are tried again; a short transfer only
// matters to the calls that transfer bytes; every other fault fails.
bool survives(FileCall call, Injected fault) {
    if (fault == Injected::Short) return call != FileCall::Read && call != FileCall::Pwrite;
    if (fault == Injected::Eintr) {
        return call == FileCall::Read || call == FileCall::Pwrite || call == FileCall::Fsync;
    }
    return false;
}

TEST_F(FileIo, EveryFailingCallOfReadImageIsReportedAndClosesTheFile) {
    const std::string path = make("GAME.SAV", 5000, 9);
    FaultyFileCalls clean;
    ASSERT_TRUE(read_image(clean, path).has_value());
    const std::vector<FileCall> sequence = clean.log();
    ASSERT_EQ(sequence.size(), 4u);  // open, fstat, read, close

    for (std::size_t n = 1; n <= sequence.size(); ++n) {
        for (Injected fault : kFaults) {
            SCOPED_TRACE(::testing::Message() << file_call_name(sequence[n - 1]) << " fault "
                                              << static_cast<int>(fault));
            FaultyFileCalls calls;
            inject(calls, static_cast<int>(n), fault);
            const auto image = read_image(calls, path);
            EXPECT_TRUE(calls.fault_hit());
            EXPECT_EQ(image.has_value(), survives(sequence[n - 1], fault));
            if (image) {
                EXPECT_EQ(image->size(), kImageSize);
            }
            EXPECT_EQ(calls.open_descriptors(), 0u);
        }
    }
}

TEST_F(FileIo, EveryFailingCallOfWritePatchIsReportedAndClosesTheFile) {
    const std::vector<PatchByte> patch = {{100, 1}, {101, 2}, {200, 3}, {201, 4}, {202, 5}};
    const std::vector<std::uint8_t> original = savegen::random_bytes(300, 10);
    std::vector<std::uint8_t> patched = original;
    ASSERT_TRUE(apply_patch(patched, patch));

    const std::string path = dir_.file("GAME.SAV");
    write_bytes(path, original);
    FaultyFileCalls clean;
    ASSERT_TRUE(write_patch(clean, path, patch));
    const std::vector<FileCall> sequence = clean.log();  // open, fstat, 2 x pwrite, fsync, close
    const auto first_pwrite = std::find(sequence.begin(), sequence.end(), FileCall::Pwrite);
    ASSERT_NE(first_pwrite, sequence.end());
    const std::size_t first_write_call =
        static_cast<std::size_t>(first_pwrite - sequence.begin()) + 1;

    for (std::size_t n = 1; n <= sequence.size(); ++n) {
        for (Injected fault : kFaults) {
            SCOPED_TRACE(::testing::Message()
                         << "call " << n << " " << file_call_name(sequence[n - 1]) << " fault "
                         << static_cast<int>(fault));
            write_bytes(path, original);
            FaultyFileCalls calls;
            inject(calls, static_cast<int>(n), fault);
            const bool ok = write_patch(calls, path, patch);
            EXPECT_TRUE(calls.fault_hit());
            EXPECT_EQ(ok, survives(sequence[n - 1], fault));
            EXPECT_EQ(calls.open_descriptors(), 0u);
            const std::vector<std::uint8_t> after = read_bytes(path);
            EXPECT_EQ(after.size(), original.size());
            if (ok) {
                EXPECT_EQ(after, patched);
            }
            if (!ok && n < first_write_call) {
                EXPECT_EQ(after, original);
            }
        }
    }
}

}  // namespace
}  // namespace ironmarch::model
