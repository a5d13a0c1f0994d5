// What a save leaves beside a saved game when it is cut off, and what the next save or load
// makes of it: the rollback journal played back or cleared, but never one that a live save
// holds locked, or one that is not the user's own.
#include "model/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "model/game_file.h"
#include "savegen.h"
#include "support/cut_off_save.h"
#include "support/faulty_file_calls.h"
#include "support/temp_tree.h"
#include "support/test_case.h"

namespace ironmarch::model {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::read_bytes;
using testing::write_bytes;

using testing::write_journal;

const std::vector<PatchByte> kPatch = {{1000, 0x55}};
const auto kBackup = [](const FileStamp&) { return true; };

class JournalTest : public ::testing::Test {
  protected:
    std::string path() const { return dir_.path("GAME.SAV"); }
    std::string journal() const { return path() + "~journal"; }

    // A journal of a save that changed bytes 100 to 103 of the file as it is now, the file
    // left with the first two written.
    Journal cut_off_save(std::size_t written = 2) {
        return testing::cut_off_save(path(), old_, 100, {0xA0, 0xA1, 0xA2, 0xA3}, written);
    }

    testing::TempTree dir_;
    const Bytes old_ = savegen::random_bytes(2000, 3);
};

TEST_F(JournalTest, EncodesAndDecodesAndTellsACutShortJournalFromABrokenOne) {
    Journal j;
    j.device = 7;
    j.inode = 99;
    j.size = 24576;
    j.offset = 28;
    j.old_bytes = {1, 2, 3};
    j.new_bytes = {4, 5, 6};
    const Bytes bytes = j.encode();
    const DecodedJournal back = Journal::decode(bytes);
    ASSERT_EQ(back.form, JournalForm::Whole);
    EXPECT_EQ(back.journal.offset, 28);
    EXPECT_EQ(back.journal.old_bytes, j.old_bytes);
    EXPECT_EQ(back.journal.new_bytes, j.new_bytes);
    // Every start of it is a journal whose writing was cut off.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_EQ(Journal::decode(std::span(bytes).first(n)).form, JournalForm::CutShort) << n;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        Bytes changed = bytes;
        changed[at] ^= 0x40;
        const JournalForm form = Journal::decode(changed).form;
        EXPECT_NE(form, JournalForm::Whole) << at;
        // Another magic is no journal of ours, nor a length that the file does not have.
        if (at < 8) {
            EXPECT_EQ(form, JournalForm::Broken) << at;
        }
    }
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_EQ(Journal::decode(longer).form, JournalForm::Broken);
}

TEST_F(JournalTest, FieldsOutOfRangeAreBrokenAndOffsetsAreReadAtFullWidth) {
    const auto with = [](off_t size, off_t offset, std::size_t length) {
        Journal j;
        j.size = size;
        j.offset = offset;
        j.old_bytes.assign(length, 1);
        j.new_bytes.assign(length, 2);
        return Journal::decode(j.encode());
    };
    const off_t far = (off_t{1} << 32) + 10;
    EXPECT_EQ(with(far + 100, far, 4).journal.offset, far);
    const struct {
        const char* what;
        off_t size, offset;
        std::size_t length;
        JournalForm form;
    } cases[] = {
        {"in range", 24576, 28, 4, JournalForm::Whole},
        {"an offset past 2^32 in a small file", 24576, far, 4, JournalForm::Broken},
        {"a span past the end", 24576, 24574, 4, JournalForm::Broken},
        {"an empty span", 24576, 28, 0, JournalForm::Broken},
        {"a negative size", -1, 28, 4, JournalForm::Broken},
    };
    for (const auto& c : cases) EXPECT_EQ(with(c.size, c.offset, c.length).form, c.form) << c.what;
}

// The byte layout the journal's header documents: a journal written by one version is read
// by the next, so every field stays where it is.
TEST_F(JournalTest, EncodesEachFieldAtItsDocumentedOffsetLittleEndian) {
    Journal j;
    j.device = 0x0A0B;
    j.inode = 0x0102030405;
    j.size = 24576;
    j.offset = 0x5150;
    j.old_bytes = {0xA1, 0xA2};
    j.new_bytes = {0xB1, 0xB2};
    const Bytes bytes = j.encode();
    ASSERT_EQ(bytes.size(), 48u + 2 * 2 + 4);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "IMJRNL2\n");
    const auto field = [&](std::size_t at) {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < 8; ++k) value |= std::uint64_t{bytes[at + k]} << (8 * k);
        return value;
    };
    const testing::TestCase<std::size_t, std::uint64_t> fields[] = {
        {8, 0x0A0B}, {16, 0x0102030405}, {24, 24576}, {32, 0x5150}, {40, 2},
    };
    for (const auto& f : fields) EXPECT_EQ(field(f.in), f.out) << f.in;
    EXPECT_EQ(Bytes(bytes.begin() + 48, bytes.begin() + 52), (Bytes{0xA1, 0xA2, 0xB1, 0xB2}));
}

TEST_F(JournalTest, AJournalNobodyHoldsLockedIsPlayedBackAtTheNextLoadOrSave) {
    for (bool by_save : {false, true}) {
        SCOPED_TRACE(by_save ? "save" : "load");
        write_bytes(path(), old_);
        std::filesystem::remove(path() + "~");
        cut_off_save();
        if (by_save) {
            // The backup is made of the old version, not of the half-written one.
            ASSERT_TRUE(write_patch(posix_file_calls(), path(), kPatch, kBackup).ok);
            EXPECT_EQ(read_bytes(path() + "~"), old_);
            Bytes saved = old_;
            saved[1000] = 0x55;
            EXPECT_EQ(read_bytes(path()), saved);
        } else {
            const auto image = read_image(posix_file_calls(), path());
            ASSERT_TRUE(image);
            EXPECT_FALSE(image->foreign_journal);
            EXPECT_TRUE(std::equal(image->bytes.begin(), image->bytes.end(), old_.begin()));
            EXPECT_EQ(read_bytes(path()), old_);
        }
        EXPECT_FALSE(std::filesystem::exists(journal()));
    }
}

// A power cut after a save removed its journal can bring the journal back: the span holds its
// new bytes whole, and the save stays done.
TEST_F(JournalTest, AJournalWhoseSpanHoldsItsNewBytesWholeIsADoneSave) {
    write_bytes(path(), old_);
    cut_off_save(4);
    const Bytes saved = read_bytes(path());
    ASSERT_NE(saved, old_);
    EXPECT_TRUE(read_image(posix_file_calls(), path()));
    EXPECT_EQ(read_bytes(path()), saved);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

// The game through a symbolic link from another directory: its journal and its backup stand
// beside the real file, where a save through the file's own name looks for them too.
TEST_F(JournalTest, TheJournalStandsBesideTheRealFileOfASymbolicLink) {
    const std::string link = dir_.path("links/GAME.SAV");
    std::filesystem::create_directories(dir_.path("links"));
    std::filesystem::create_symlink(path(), link);
    write_bytes(path(), old_);
    cut_off_save();
    EXPECT_TRUE(read_image(posix_file_calls(), link));
    EXPECT_EQ(read_bytes(path()), old_);
    EXPECT_FALSE(std::filesystem::exists(journal()));

    ASSERT_TRUE(write_patch(posix_file_calls(), link, kPatch, kBackup).ok);
    EXPECT_EQ(read_bytes(path() + "~"), old_);
    EXPECT_FALSE(std::filesystem::exists(link + "~"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// Another program's save in progress holds the file's lock: its journal is left alone, and a
// save refuses at once without touching the file.
TEST_F(JournalTest, AJournalOfALiveSaveIsLeftAloneAndTheSaveRefused) {
    write_bytes(path(), old_);
    cut_off_save();
    const Bytes torn = read_bytes(path());
    const int held = ::open(path().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(posix_file_calls().lock(held), 0);
    const WriteResult result = write_patch(posix_file_calls(), path(), kPatch, {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.refusal, Refusal::Locked);
    EXPECT_TRUE(read_image(posix_file_calls(), path()));
    EXPECT_EQ(read_bytes(path()), torn);
    EXPECT_TRUE(std::filesystem::exists(journal()));
    // The lock goes with the save's end: the journal is hot then.
    ::close(held);
    EXPECT_TRUE(read_image(posix_file_calls(), path()));
    EXPECT_EQ(read_bytes(path()), old_);
}

// A second saver (another editor, or --apply) in the middle of a save, while the new journal
// is still empty: it must neither take that journal for a stale one nor write.
TEST_F(JournalTest, TwoSaversAtOnceTheSecondIsRefusedAndTheFirstStaysDone) {
    write_bytes(path(), old_);
    FaultyFileCalls probe;
    ASSERT_TRUE(write_patch(probe, path(), kPatch, {}).ok);
    const auto& log = probe.log();
    // The first pwrite is the journal's: the journal is named and still empty.
    const auto at = std::find(log.begin(), log.end(), FileCall::Pwrite) - log.begin() + 1;
    write_bytes(path(), old_);
    FaultyFileCalls calls;
    WriteResult second;
    const std::vector<PatchByte> other = {{1500, 0x66}};
    calls.before_call(static_cast<int>(at),
                      [&] { second = write_patch(posix_file_calls(), path(), other, {}); });
    ASSERT_TRUE(write_patch(calls, path(), kPatch, {}).ok);
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(second.refusal, Refusal::Locked);
    Bytes saved = old_;
    saved[1000] = 0x55;
    EXPECT_EQ(read_bytes(path()), saved);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

// Whatever is not a journal of the user's own save under the journal's name is never played:
// loading shows the file as it is and says so, saving refuses, and the name stays.
TEST_F(JournalTest, AForeignOrBrokenJournalIsLeftAloneReportedAndBlocksSaving) {
    const auto as_mode = [&](mode_t mode) {
        return [this, mode] { ::chmod(journal().c_str(), mode); };
    };
    std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"readable by others", as_mode(0644)},
        {"executable", as_mode(0700)},
        {"with a second link",
         [&] { std::filesystem::create_hard_link(journal(), dir_.path("other")); }},
        {"a symbolic link to a journal",
         [&] {
             std::filesystem::rename(journal(), dir_.path("other"));
             std::filesystem::create_symlink(dir_.path("other"), journal());
         }},
        {"longer than its header says",
         [&] {
             Bytes longer = read_bytes(journal());
             longer.push_back(0);
             write_bytes(journal(), longer);
         }},
        {"a directory",
         [&] {
             std::filesystem::remove(journal());
             std::filesystem::create_directory(journal());
         }},
        {"a FIFO",
         [&] {
             std::filesystem::remove(journal());
             ::mkfifo(journal().c_str(), 0600);
         }},
        {"over 1 MiB",
         [&] {
             write_bytes(journal(), Bytes((1 << 20) + 1, 'I'));
             ::chmod(journal().c_str(), 0600);
         }},
        {"a span out of the file",
         [&] {
             Journal j = cut_off_save();
             j.offset = (off_t{1} << 32) + 100;
             write_journal(path(), j);
         }},
    };
    // Owned by another user: made where the tests run as root.
    if (::geteuid() == 0)
        cases.emplace_back("another user's", [&] { ::chown(journal().c_str(), 65534, 65534); });
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(journal());
        std::filesystem::remove(dir_.path("other"));
        write_bytes(path(), old_);
        cut_off_save();
        spoil();
        const Bytes torn = read_bytes(path());
        const auto image = read_image(posix_file_calls(), path());
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->foreign_journal);
        EXPECT_TRUE(std::equal(image->bytes.begin(), image->bytes.end(), torn.begin()));
        const WriteResult result = write_patch(posix_file_calls(), path(), kPatch, kBackup);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.refusal, Refusal::ForeignJournal);
        EXPECT_EQ(read_bytes(path()), torn);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(journal())));
    }
}

// This run's journal of a file that another program has put in its place since: the journal
// is no longer the file's, and the new file gets its backup.
TEST_F(JournalTest, AJournalOfAFileReplacedSinceIsRemovedAndTheBackupMade) {
    write_bytes(path(), old_);
    std::filesystem::remove(path() + "~");
    Journal j = cut_off_save();
    j.inode += 1;  // the file it was written for, since replaced
    write_journal(path(), j);
    write_bytes(path(), old_);
    ASSERT_TRUE(write_patch(posix_file_calls(), path(), kPatch, kBackup).ok);
    EXPECT_EQ(read_bytes(path() + "~"), old_);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

TEST_F(JournalTest, AJournalThatDoesNotFitTheFileIsRemovedUnplayed) {
    const std::vector<std::pair<const char*, std::function<void(Journal&)>>> cases = {
        {"a file of another length", [](Journal& j) { j.size += 1; }},
        {"a span changed since by another program", [](Journal& j) { j.new_bytes[0] ^= 0xFF; }},
    };
    for (const auto& [what, spoil] : cases) {
        SCOPED_TRACE(what);
        write_bytes(path(), old_);
        Journal j = cut_off_save();
        spoil(j);
        write_journal(path(), j);
        const Bytes before = read_bytes(path());
        EXPECT_TRUE(read_image(posix_file_calls(), path()));
        EXPECT_EQ(read_bytes(path()), before);
        EXPECT_FALSE(std::filesystem::exists(journal()));
    }
    // Cut short while it was written, before the file was touched.
    write_bytes(path(), old_);
    write_bytes(journal(), Bytes{'I', 'M', 'J'});
    ::chmod(journal().c_str(), 0600);
    EXPECT_TRUE(read_image(posix_file_calls(), path()));
    EXPECT_EQ(read_bytes(path()), old_);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

// After a reboot or a remount the saved game's device and inode may be others than the journal
// recorded (btrfs, a USB stick, FAT): a span torn between the journal's bytes is still played
// back, never taken for another file's and dropped.
TEST_F(JournalTest, ATornSpanIsPlayedBackWhenTheFileCameBackUnderAnotherDeviceAndInode) {
    const std::vector<std::pair<const char*, std::function<void(Journal&)>>> cases = {
        {"another device", [](Journal& j) { j.device += 1; }},
        {"another inode", [](Journal& j) { j.inode += 1; }},
    };
    for (const auto& [what, renumber] : cases) {
        SCOPED_TRACE(what);
        write_bytes(path(), old_);
        Journal j = cut_off_save();
        ASSERT_NE(read_bytes(path()), old_);  // torn
        renumber(j);
        write_journal(path(), j);
        EXPECT_TRUE(read_image(posix_file_calls(), path()));
        EXPECT_EQ(read_bytes(path()), old_);
        EXPECT_FALSE(std::filesystem::exists(journal()));
    }
    // An empty journal: created, never written, the file never touched under it.
    write_bytes(path(), old_);
    write_bytes(journal(), Bytes{});
    ::chmod(journal().c_str(), 0600);
    EXPECT_TRUE(read_image(posix_file_calls(), path()));
    EXPECT_EQ(read_bytes(path()), old_);
    EXPECT_FALSE(std::filesystem::exists(journal()));
}

// A directory that refuses the journal (no write permission, even for root through the seam)
// leaves the save to write in place without one.
TEST_F(JournalTest, ADirectoryThatRefusesTheJournalGetsTheSaveInPlace) {
    write_bytes(path(), old_);
    FaultyFileCalls probe;
    ASSERT_TRUE(write_patch(probe, path(), kPatch, {}).ok);
    const auto& log = probe.log();
    const auto at = std::find(log.begin(), log.end(), FileCall::Openat) - log.begin() + 1;
    write_bytes(path(), old_);
    FaultyFileCalls calls;
    calls.fail_call(static_cast<int>(at), EACCES);
    ASSERT_TRUE(write_patch(calls, path(), kPatch, {}).ok);
    EXPECT_TRUE(calls.fault_hit());
    Bytes saved = old_;
    saved[1000] = 0x55;
    EXPECT_EQ(read_bytes(path()), saved);
    EXPECT_FALSE(std::filesystem::exists(journal()));
    EXPECT_EQ(calls.open_descriptors(), 0u);
}

// A backup is made without a listing of the directory, through one temporary name per saved
// game; a temporary left there by a save cut off goes, and nothing else.
TEST_F(JournalTest, TheBackupListsNoDirectoryAndClearsOnlyItsOwnLeftover) {
    const std::vector<std::string> kept = {".RIVER.SAV~new", ".GAME.SAV~123-0", "GAME.SAV~new"};
    for (const auto& name : kept) write_bytes(dir_.path(name), {1});
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "over an older backup" : "the first backup");
        write_bytes(path(), old_);
        if (!older) std::filesystem::remove(path() + "~");
        write_bytes(dir_.path(".GAME.SAV~new"), {1});
        FaultyFileCalls calls;
        ASSERT_TRUE(write_patch(calls, path(), kPatch, kBackup).ok);
        EXPECT_EQ(std::count(calls.log().begin(), calls.log().end(), FileCall::List), 0);
        EXPECT_EQ(read_bytes(path() + "~"), old_);
        EXPECT_EQ(std::filesystem::exists(dir_.path(".GAME.SAV~new")), !older);
        for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(dir_.path(name))) << name;
    }
}

}  // namespace
}  // namespace ironmarch::model
