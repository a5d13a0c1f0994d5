// What a save leaves beside a saved game when it is cut off, and what the next save or load
// makes of it: the rollback journal played back or cleared, and stale temporary files of a
// backup removed, but never what a process that still runs is using.
#include "model/journal.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "model/game_file.h"
#include "savegen.h"
#include "support/cut_off_save.h"
#include "support/temp_tree.h"
#include "support/test_case.h"

namespace ironmarch::model {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::read_bytes;
using testing::write_bytes;

using testing::ended_process;

class JournalTest : public ::testing::Test {
  protected:
    std::string path() const { return dir_.path("GAME.SAV"); }
    std::string journal() const { return path() + "~journal"; }

    // A journal of a save that changed bytes 100 to 103 of the file as it is now, the file
    // left with the first two written.
    Journal cut_off_save(pid_t pid) {
        return testing::cut_off_save(path(), old_, 100, {0xA0, 0xA1, 0xA2, 0xA3}, 2, pid);
    }

    testing::TempTree dir_;
    const Bytes old_ = savegen::random_bytes(2000, 3);
};

TEST_F(JournalTest, EncodesAndDecodesAndRefusesAnythingCutShortOrChanged) {
    Journal j;
    j.pid = 4242;
    j.device = 7;
    j.inode = 99;
    j.size = 24576;
    j.offset = 28;
    j.old_bytes = {1, 2, 3};
    j.new_bytes = {4, 5, 6};
    const Bytes bytes = j.encode();
    const auto back = Journal::decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pid, 4242);
    EXPECT_EQ(back->offset, 28u);
    EXPECT_EQ(back->old_bytes, j.old_bytes);
    EXPECT_EQ(back->new_bytes, j.new_bytes);
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(Journal::decode(std::span(bytes).first(n))) << n;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        Bytes changed = bytes;
        changed[at] ^= 0x40;
        EXPECT_FALSE(Journal::decode(changed)) << at;
    }
}

// The byte layout the journal's header documents: a journal written by one version is read
// by the next, so every field stays where it is.
TEST_F(JournalTest, EncodesEachFieldAtItsDocumentedOffsetLittleEndian) {
    Journal j;
    j.pid = 0x01020304;
    j.device = 0x0A0B;
    j.inode = 0x0102030405;
    j.size = 24576;
    j.offset = 0x5150;
    j.old_bytes = {0xA1, 0xA2};
    j.new_bytes = {0xB1, 0xB2};
    const Bytes bytes = j.encode();
    ASSERT_EQ(bytes.size(), 56u + 2 * 2 + 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "IMJRNL1\n");
    const auto field = [&](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < 8; ++k) value |= std::uint64_t{bytes[at + k]} << (8 * k);
        return value;
    };
    const testing::TestCase<std::size_t, std::uint64_t> fields[] = {
        {8, 0x01020304}, {16, 0x0A0B}, {24, 0x0102030405}, {32, 24576}, {40, 0x5150}, {48, 2},
    };
    for (const auto& f : fields) EXPECT_EQ(field(f.in), f.out) << f.in;
    EXPECT_EQ(Bytes(bytes.begin() + 56, bytes.begin() + 60), (Bytes{0xA1, 0xA2, 0xB1, 0xB2}));
}

TEST_F(JournalTest, AJournalOfAnEndedProcessIsPlayedBackAtTheNextLoadOrSave) {
    for (bool by_save : {false, true}) {
        SCOPED_TRACE(by_save ? "save" : "load");
        write_bytes(path(), old_);
        std::filesystem::remove(path() + "~");
        cut_off_save(ended_process());
        if (by_save) {
            // The backup is made of the old version, not of the half-written one.
            const std::vector<PatchByte> patch = {{1000, 0x55}};
            ASSERT_TRUE(write_patch(posix_file_calls(), path(), patch, [](const FileStamp&) {
                            return true;
                        }).ok);
            EXPECT_EQ(read_bytes(path() + "~"), old_);
            Bytes saved = old_;
            saved[1000] = 0x55;
            EXPECT_EQ(read_bytes(path()), saved);
        } else {
            const auto image = read_image(posix_file_calls(), path());
            ASSERT_TRUE(image);
            EXPECT_TRUE(std::equal(image->begin(), image->end(), old_.begin()));
            EXPECT_EQ(read_bytes(path()), old_);
        }
        EXPECT_FALSE(std::filesystem::exists(journal()));
    }
}

// This run's journal of a file that another program has put in its place since: the new file
// is not this run's to overwrite without a backup.
TEST_F(JournalTest, ThisRunsJournalOfAFileReplacedSinceLeavesTheBackupDue) {
    write_bytes(path(), old_);
    std::filesystem::remove(path() + "~");
    Journal j = cut_off_save(::getpid());
    j.inode += 1;  // the file it was written for, since replaced
    write_bytes(journal(), j.encode());
    write_bytes(path(), old_);
    const std::vector<PatchByte> patch = {{1000, 0x55}};
    ASSERT_TRUE(
        write_patch(posix_file_calls(), path(), patch, [](const FileStamp&) { return true; }).ok);
    ASSERT_TRUE(std::filesystem::exists(path() + "~"));
    EXPECT_EQ(read_bytes(path() + "~"), old_);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

TEST_F(JournalTest, AJournalOfARunningProcessIsLeftAloneAndTheSaveRefused) {
    write_bytes(path(), old_);
    cut_off_save(::getppid());  // the test's parent runs as long as the test does
    const Bytes torn = read_bytes(path());
    const std::vector<PatchByte> patch = {{1000, 0x55}};
    EXPECT_FALSE(write_patch(posix_file_calls(), path(), patch, {}).ok);
    EXPECT_TRUE(read_image(posix_file_calls(), path()));
    EXPECT_EQ(read_bytes(path()), torn);
    EXPECT_TRUE(std::filesystem::exists(journal()));
}

TEST_F(JournalTest, AJournalThatDoesNotFitTheFileIsRemovedUnplayed) {
    const std::vector<std::pair<const char*, std::function<void(Journal&)>>> cases = {
        {"another file's", [](Journal& j) { j.inode += 1; }},
        {"a file of another length", [](Journal& j) { j.size += 1; }},
        {"a span changed since by another program", [](Journal& j) { j.new_bytes[0] ^= 0xFF; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        write_bytes(path(), old_);
        Journal j = cut_off_save(ended_process());
        spoil(j);
        write_bytes(journal(), j.encode());
        const Bytes before = read_bytes(path());
        EXPECT_TRUE(read_image(posix_file_calls(), path()));
        EXPECT_EQ(read_bytes(path()), before);
        EXPECT_FALSE(std::filesystem::exists(journal()));
    }
    // Cut short while it was written, before the file was touched.
    write_bytes(path(), old_);
    write_bytes(journal(), Bytes{'I', 'M', 'J'});
    EXPECT_TRUE(read_image(posix_file_calls(), path()));
    EXPECT_EQ(read_bytes(path()), old_);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

TEST_F(JournalTest, TheNextBackupRemovesStaleTemporaryFilesButNoneOfARunningProcess) {
    const pid_t ended = ended_process();
    const std::string stale = ".GAME.SAV~" + std::to_string(ended) + "-0";
    const std::string other_stale = ".RIVER.SAV~" + std::to_string(ended) + "-3";
    const std::vector<std::string> kept = {
        ".GAME.SAV~" + std::to_string(::getppid()) + "-1",  // a running process's
        "GAME.SAV~" + std::to_string(ended) + "-0",         // not hidden: not ours
        ".notes~" + std::to_string(ended),                  // no counter
        ".GAME.SAV~x1-2",
    };
    for (const auto& name : kept) write_bytes(dir_.path(name), {1});
    const std::vector<PatchByte> patch = {{10, 0x55}};
    for (bool backup : {false, true}) {
        write_bytes(path(), old_);
        write_bytes(dir_.path(stale), {1});
        write_bytes(dir_.path(other_stale), {1});
        ASSERT_TRUE(write_patch(posix_file_calls(), path(), patch, [&](const FileStamp&) {
                        return backup;
                    }).ok);
        // Only a backup looks for them.
        EXPECT_EQ(std::filesystem::exists(dir_.path(stale)), !backup);
        EXPECT_EQ(std::filesystem::exists(dir_.path(other_stale)), !backup);
        for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir_.path(name))) << name;
    }
}

}  // namespace
}  // namespace ironmarch::model
