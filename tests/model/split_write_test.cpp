// Saves on a filesystem that splits every write into small pieces, killed between any two
// of them: whatever reached the disk, the next load finds the old version or the new one
// whole, and a backup that exists is the old version whole.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "model/game_file.h"
#include "model/load.h"
#include "model/save_plan.h"
#include "savegen.h"
#include "support/temp_tree.h"

namespace ironmarch::model {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::read_bytes;
using testing::write_bytes;

// Where the process is killed.
struct Killed {};

// The real calls, every pwrite split into pieces of kPiece bytes (as a FUSE mount or a
// network filesystem may send it), and the process killed before step number cut_at: each
// call and each piece of a write is a step.
class SplittingCalls : public FileCalls {
  public:
    static constexpr std::size_t kPiece = 512;
    explicit SplittingCalls(int cut_at) : cut_at_(cut_at) {}
    ~SplittingCalls() override {
        for (int fd : open_) ::close(fd);  // what the killed process held
    }

    int open(const char* path, int flags) override { return opened(FileCalls::open(path, flags)); }
    int openat(int dir, const char* path, int flags, mode_t mode) override {
        step();
        return opened(FileCalls::openat(dir, path, flags, mode));
    }
    int fstat(int fd, struct stat* st) override { return step(), FileCalls::fstat(fd, st); }
    int fstatat(int dir, const char* path, struct stat* st, int flags) override {
        return step(), FileCalls::fstatat(dir, path, st, flags);
    }
    ssize_t read(int fd, void* buf, std::size_t n) override {
        return step(), FileCalls::read(fd, buf, n);
    }
    ssize_t pread(int fd, void* buf, std::size_t n, off_t at) override {
        return step(), FileCalls::pread(fd, buf, n, at);
    }
    ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at) override {
        const auto* bytes = static_cast<const std::uint8_t*>(buf);
        for (std::size_t done = 0; done < n; done += kPiece) {
            step();
            const std::size_t piece = std::min(kPiece, n - done);
            if (FileCalls::pwrite(fd, bytes + done, piece, at + static_cast<off_t>(done)) !=
                static_cast<ssize_t>(piece))
                return -1;
        }
        return static_cast<ssize_t>(n);
    }
    int fchmod(int fd, mode_t mode) override { return step(), FileCalls::fchmod(fd, mode); }
    int fsync(int fd) override { return step(), FileCalls::fsync(fd); }
    int renameat(int from_dir, const char* from, int to_dir, const char* to) override {
        return step(), FileCalls::renameat(from_dir, from, to_dir, to);
    }
    int unlinkat(int dir, const char* path, int flags) override {
        return step(), FileCalls::unlinkat(dir, path, flags);
    }
    int close(int fd) override {
        step();
        open_.erase(fd);
        return FileCalls::close(fd);
    }

    int steps() const { return steps_; }

  private:
    int opened(int fd) {
        if (fd >= 0) open_.insert(fd);
        return fd;
    }
    void step() {
        if (++steps_ == cut_at_) throw Killed{};
    }
    int cut_at_;
    int steps_ = 0;
    std::set<int> open_;
};

struct Case {
    const char* what;
    bool backup;  // a first save, which keeps a backup; otherwise a later one
    bool cash;    // the cash bonus on: the span reaches from the first soldier to the cash
};

TEST(SplitWriteTest, AKilledSaveIsOldOrNewAtTheNextLoad) {
    const Case cases[] = {{"a first save", true, false},
                          {"a later save", false, false},
                          {"the cash bonus on", false, true},
                          {"a first save, the cash bonus on", true, true}};
    testing::TempTree dir;
    const std::string path = dir.path("GAME.SAV");
    const Bytes old_bytes = savegen::random_bytes(24576, 19);
    for (const Case& c : cases) {
        Team team = load_team(std::span(old_bytes).first(kImageSize));
        team.cash_bonus = c.cash;
        team.present[0] = true;
        team.names[0] = U"Kira";
        team.item_values[0] = 4;
        const std::vector<PatchByte> patch = plan_save(team).patch;
        Bytes new_bytes = old_bytes;
        ASSERT_TRUE(apply_patch(new_bytes, patch));
        const BackupDue due = [&](const FileStamp&) { return c.backup; };

        // A clean run tells how many steps the save takes.
        write_bytes(path, old_bytes);
        SplittingCalls clean(0);
        ASSERT_TRUE(write_patch(clean, path, patch, due).ok);
        ASSERT_EQ(read_bytes(path), new_bytes);
        std::filesystem::remove(path + "~");

        int torn = 0;  // cuts that left the file itself mixed
        for (int cut = 1; cut <= clean.steps(); ++cut) {
            SCOPED_TRACE(::testing::Message() << c.what << ", killed at step " << cut);
            write_bytes(path, old_bytes);
            std::filesystem::remove(path + "~");
            {
                SplittingCalls calls(cut);
                EXPECT_THROW(write_patch(calls, path, patch, due), Killed);
            }
            const Bytes left = read_bytes(path);
            torn += left != old_bytes && left != new_bytes;
            // The next run loads the file.
            const auto image = read_image(posix_file_calls(), path);
            ASSERT_TRUE(image.has_value());
            const Bytes after = read_bytes(path);
            EXPECT_TRUE(after == old_bytes || after == new_bytes);
            EXPECT_TRUE(std::equal(image->bytes.begin(), image->bytes.end(), after.begin()));
            EXPECT_FALSE(std::filesystem::exists(path + "~journal"));
            if (std::filesystem::exists(path + "~")) {
                EXPECT_EQ(read_bytes(path + "~"), old_bytes);
            }
        }
        // The cuts did fall inside the span's write.
        EXPECT_GT(torn, 0) << c.what;
    }
}

}  // namespace
}  // namespace ironmarch::model
