#include "model/game_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "model/backup.h"
#include "model/format.h"
#include "savegen.h"
#include "support/faulty_file_calls.h"
#include "support/temp_tree.h"
#include "support/test_case.h"

namespace ironmarch::model {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::read_bytes;
using testing::write_bytes;

// Remembers the flags of the last open of a saved game.
class FlagRecorder : public FileCalls {
  public:
    // A save opens the directory through the same call, so the name is tested to keep the
    // directory's flags from replacing those of the game.
    int open(const char* path, int flags) override {
        if (std::string_view(path).ends_with(".SAV")) flags_ = flags;
        return FileCalls::open(path, flags);
    }
    int flags() const { return flags_; }

  private:
    // Stands for no open seen. With all bits set it matches neither O_RDONLY nor O_RDWR under
    // O_ACCMODE, so a missed open fails the test.
    int flags_ = -1;
};

// Both answers ignore the file's stamp, so the test alone decides whether a backup is due.
const BackupDue kNoBackup = [](const FileStamp&) { return false; };
const BackupDue kBackup = [](const FileStamp&) { return true; };

// The test framework builds a new fixture object for each test, and with it a new TempTree.
class FileIo : public ::testing::Test {
  protected:
    std::string make(const std::string& name, std::size_t length, std::uint32_t seed) {
        const std::string path = dir_.path(name);
        write_bytes(path, savegen::random_bytes(length, seed));
        return path;
    }
    // Every name in the directory, hidden ones included.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, and the callers compare with literal lists.
        std::sort(found.begin(), found.end());
        return found;
    }
    testing::TempTree dir_;
};

TEST_F(FileIo, ReadsTheFirstImageBytesOrTheWholeShorterFile) {
    for (std::size_t length : {std::size_t{0}, std::size_t{920}, kImageSize, std::size_t{24576}}) {
        const std::string path = make("GAME.SAV", length, 5);
        const auto image = read_image(posix_file_calls(), path);
        ASSERT_TRUE(image.has_value()) << length;
        const auto bytes = read_bytes(path);
        EXPECT_EQ(
            image->bytes,
            std::vector<std::uint8_t>(
                bytes.begin(), bytes.begin() + static_cast<long>(std::min(length, kImageSize))));
    }
}

TEST_F(FileIo, ReadsWithoutWriteAccessAndWithoutBlocking) {
    const std::string path = make("LOCKED.SAV", kImageSize, 6);
    // Read-only mode makes an open for writing fail, but not for root; the recorded flags settle
    // the matter for both.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    FlagRecorder calls;
    EXPECT_TRUE(read_image(calls, path).has_value());
    // The access mode is a field and not a single flag, O_RDONLY being zero on Linux, so it has to
    // be masked out and compared.
    EXPECT_EQ(calls.flags() & O_ACCMODE, O_RDONLY);
    EXPECT_EQ(calls.flags() & (O_CLOEXEC | O_NOCTTY | O_NONBLOCK),
              O_CLOEXEC | O_NOCTTY | O_NONBLOCK);

    const std::vector<PatchByte> patch = {{0, 1}};
    // The result is left unchecked because the file is still read-only and the open may fail. The
    // recorder notes the flags before it makes the call, so they are there either way.
    write_patch(calls, path, patch, kNoBackup);
    EXPECT_EQ(calls.flags() & O_ACCMODE, O_RDWR);
    // The mask also names O_CREAT, O_TRUNC and O_APPEND, so the comparison demands that they are
    // absent: a save must neither create nor empty the file.
    EXPECT_EQ(calls.flags() & (O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_CREAT | O_TRUNC | O_APPEND),
              O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

TEST_F(FileIo, OnlyRegularFilesAreReadOrWritten) {
    const std::string fifo = dir_.path("PIPE.SAV");
    // Opening a FIFO that has no writer for reading blocks unless O_NONBLOCK is set, so without
    // that flag the test would hang here rather than fail.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string directory = dir_.path("DIR.SAV");
    std::filesystem::create_directory(directory);
    const std::string vanished = dir_.path("GONE.SAV");
    const std::vector<PatchByte> patch = {{0, 1}};

    for (const std::string& path : {fifo, directory, std::string("/dev/null"), vanished}) {
        SCOPED_TRACE(path);
        FaultyFileCalls calls;
        EXPECT_FALSE(read_image(calls, path).has_value());
        EXPECT_FALSE(write_patch(calls, path, patch, kBackup).ok);
        // A path may open and be refused only once its type is known; the descriptor has to be
        // closed on that way out as well.
        EXPECT_EQ(calls.open_descriptors(), 0u);
    }
    EXPECT_FALSE(std::filesystem::exists(vanished));  // saving never creates a file
    EXPECT_FALSE(std::filesystem::exists(vanished + "~"));
}

// A small file whose every byte is known, for expectations written out by hand.
const Bytes kSmall = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,
                      0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23};
// The offsets run from 3 to 12, which makes a span of 10 bytes. The six bytes in between that the
// patch does not name have to keep their values.
const std::vector<PatchByte> kSmallPatch = {{3, 0xA3}, {4, 0xA4}, {9, 0xA9}, {12, 0xAC}};
const Bytes kSmallPatched = {0x10, 0x11, 0x12, 0xA3, 0xA4, 0x15, 0x16, 0x17, 0x18, 0xA9,
                             0x1A, 0x1B, 0xAC, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23};

// The calls of a save without and with a backup (over an older one), in order. The saved
// game, the journal and the backup are written through to the disk as each pwrite returns.
const std::vector<FileCall> kPlainSave = {
    FileCall::Open,     FileCall::Fstat,  FileCall::Lock,   // the saved game, its lock
    FileCall::Open,     FileCall::Openat,                   // its directory, the journal
    FileCall::Pread,                                        // the span
    FileCall::Pwrite,   FileCall::Fsync,                    // the journal, the directory
    FileCall::Pwrite,   FileCall::Fstat,                    // the span
    FileCall::Unlinkat, FileCall::Close,  FileCall::Close,  // the journal gone, the directory
    FileCall::Close};
const std::vector<FileCall> kBackedUpSave = {
    FileCall::Open,        FileCall::Fstat,    FileCall::Lock,    // the saved game, its lock
    FileCall::Open,        FileCall::Openat,                      // its directory, the journal
    FileCall::Pread,       FileCall::Fstatat,                     // read whole, the backup's place
    FileCall::Openat,      FileCall::Fchmod,   FileCall::Pwrite,  // the unnamed backup
    FileCall::LinkUnnamed, FileCall::Renameat, FileCall::Close,   // named, then into place
    FileCall::Pwrite,      FileCall::Fsync,                       // the journal, the directory
    FileCall::Pwrite,      FileCall::Fstat,                       // the span
    FileCall::Unlinkat,    FileCall::Close,    FileCall::Close,   // the journal gone, the directory
    FileCall::Close};

TEST_F(FileIo, WritesTheSpanOfThePatchInPlaceInOneCall) {
    for (bool backup : {false, true}) {
        SCOPED_TRACE(backup ? "with backup" : "without backup");
        const std::string path = dir_.path("GAME.SAV");
        const std::string link = dir_.path("LINK.SAV");
        std::filesystem::remove(link);
        write_bytes(path, kSmall);
        ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
        if (backup) write_bytes(path + "~", {0xBB});

        FaultyFileCalls calls;
        const WriteResult result =
            write_patch(calls, path, kSmallPatch, backup ? kBackup : kNoBackup);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(read_bytes(path), kSmallPatched);
        EXPECT_EQ(read_bytes(link), kSmallPatched);  // the same file, not a replaced copy
        EXPECT_EQ(calls.log(), backup ? kBackedUpSave : kPlainSave);
        EXPECT_EQ(calls.open_descriptors(), 0u);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        ASSERT_TRUE(result.written.has_value());
        EXPECT_EQ(*result.written, FileStamp::of(st));
        EXPECT_EQ(std::filesystem::exists(path + "~"), backup);
        if (backup) {
            EXPECT_EQ(read_bytes(path + "~"), kSmall);
        }
        std::filesystem::remove(path + "~");
    }
}

// Reads and writes the spy sees: their offsets and lengths.
class TransferSpy : public FileCalls {
  public:
    // Notes the request before passing it on, so the lengths are those asked for, not those
    // transferred.
    ssize_t pread(int fd, void* buf, std::size_t n, off_t at) override {
        reads.emplace_back(at, n);
        return FileCalls::pread(fd, buf, n, at);
    }
    ssize_t pwrite(int fd, const void* buf, std::size_t n, off_t at) override {
        writes.emplace_back(at, n);
        return FileCalls::pwrite(fd, buf, n, at);
    }
    std::vector<std::pair<off_t, std::size_t>> reads, writes;
};

TEST_F(FileIo, ReadsAndWritesFromThePatchsFirstByteToItsLast) {
    const std::string path = dir_.path("GAME.SAV");
    write_bytes(path, kSmall);
    TransferSpy spy;
    ASSERT_TRUE(write_patch(spy, path, kSmallPatch, kNoBackup).ok);
    using Transfers = std::vector<std::pair<off_t, std::size_t>>;
    EXPECT_EQ(spy.reads, (Transfers{{3, 10}}));
    // The journal first (its header, the span's old and new bytes, a check sum), then the span.
    EXPECT_EQ(spy.writes, (Transfers{{0, 72}, {3, 10}}));

    // With a backup due the whole file is read once, and the span comes from it.
    write_bytes(path, kSmall);
    TransferSpy backed;
    ASSERT_TRUE(write_patch(backed, path, kSmallPatch, kBackup).ok);
    EXPECT_EQ(backed.reads, (Transfers{{0, 20}}));
    EXPECT_EQ(backed.writes, (Transfers{{0, 20}, {0, 72}, {3, 10}}));
}

TEST_F(FileIo, APatchByteAtOrBeyondTheEndWritesNothing) {
    // A patch and whether it may be written.
    const testing::TestCase<std::vector<PatchByte>, bool> cases[] = {
        {{{19, 0xEE}}, true},                 // the last byte
        {{{20, 0xEE}}, false},                // exactly at the end
        {{{0, 0xEE}, {20, 0xEE}}, false},     // the rest of the patch is not written
        {{{0, 0xEE}, {20720, 0x0B}}, false},  // far beyond
        {{{0, 0xEE}, {19, 0xEE}}, true},
    };
    const std::string path = dir_.path("GAME.SAV");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.back().offset);
        // Each round starts from the 20 known bytes and without a backup, so one found afterwards
        // was made by this save.
        write_bytes(path, kSmall);
        std::filesystem::remove(path + "~");
        FaultyFileCalls calls;
        const WriteResult result = write_patch(calls, path, c.in, kBackup);
        EXPECT_EQ(result.ok, c.out);
        const Bytes after = read_bytes(path);
        // A write beyond the end would lengthen the file, so the size must stay at 20 in the
        // allowed cases too.
        ASSERT_EQ(after.size(), kSmall.size());
        if (!c.out) {
            EXPECT_EQ(after, kSmall);
            // Not a single pwrite means that neither the backup nor the journal was begun: the
            // offsets have to be checked against the file's size before either.
            EXPECT_EQ(std::count(calls.log().begin(), calls.log().end(), FileCall::Pwrite), 0);
            EXPECT_FALSE(std::filesystem::exists(path + "~"));
            EXPECT_FALSE(result.written.has_value());
        }
        EXPECT_EQ(calls.open_descriptors(), 0u);
    }
}

TEST_F(FileIo, AnEmptyPatchOpensAndClosesTheFileOnly) {
    const std::string path = dir_.path("GAME.SAV");
    write_bytes(path, kSmall);
    FaultyFileCalls calls;
    // A backup is due, yet an empty patch succeeds without one: nothing will change, so no
    // journal, temporary file or transfer follows the fstat.
    EXPECT_TRUE(write_patch(calls, path, {}, kBackup).ok);
    EXPECT_EQ(calls.log(),
              (std::vector<FileCall>{FileCall::Open, FileCall::Fstat, FileCall::Close}));
    EXPECT_FALSE(std::filesystem::exists(path + "~"));
}

// A fault injected into one call, and what the operation makes of it.
enum class Injected { Eio, Enospc, Eintr, Short };

const Injected kFaults[] = {Injected::Eio, Injected::Enospc, Injected::Eintr, Injected::Short};

const char* fault_name(Injected fault) {
    switch (fault) {
        case Injected::Eio:
            return "EIO";
        case Injected::Enospc:
            return "ENOSPC";
        case Injected::Eintr:
            return "EINTR";
        case Injected::Short:
            return "short";
    }
    return "?";
}

// The number n starts at 1 and counts calls of every kind together, in the order they are made. A
// shortened call has no error number, so it takes a method of its own.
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

// Close, fsync and the calls that take names move no bytes, so shortening them has no effect on
// the outcome.
bool transfers(FileCall call) {
    return call == FileCall::Read || call == FileCall::Pread || call == FileCall::Pwrite;
}

// Interrupted transfers and syncs are tried again; a short transfer only matters to
// the calls that transfer bytes; every other fault fails.
bool survives(FileCall call, Injected fault) {
    // The look for stale temporary files is a clean-up only: the save goes on without it.
    if (call == FileCall::List) return true;
    // An interrupted pread therefore survives, while an interrupted open fails the operation. A
    // pwrite cut short fails as well: it is not continued with the remaining bytes.
    if (fault == Injected::Short) return !transfers(call);
    if (fault == Injected::Eintr) return transfers(call) || call == FileCall::Fsync;
    return false;
}

TEST_F(FileIo, EveryFailingCallOfReadImageIsReportedAndClosesTheFile) {
    const std::string path = make("GAME.SAV", 5000, 9);
    FaultyFileCalls clean;
    ASSERT_TRUE(read_image(clean, path).has_value());
    const std::vector<FileCall> sequence = clean.log();
    // The file opened, a look for an unfinished save's journal beside it, then the read.
    ASSERT_EQ(sequence, (std::vector<FileCall>{FileCall::Open, FileCall::Fstat, FileCall::Fstatat,
                                               FileCall::Read, FileCall::Close}));

    for (std::size_t n = 1; n <= sequence.size(); ++n) {
        for (Injected fault : kFaults) {
            SCOPED_TRACE(::testing::Message()
                         << file_call_name(sequence[n - 1]) << " " << fault_name(fault));
            FaultyFileCalls calls;
            inject(calls, static_cast<int>(n), fault);
            const auto image = read_image(calls, path);
            EXPECT_TRUE(calls.fault_hit());
            EXPECT_EQ(image.has_value(), survives(sequence[n - 1], fault));
            if (image) {
                EXPECT_EQ(image->bytes.size(), kImageSize);
            }
            EXPECT_EQ(calls.open_descriptors(), 0u);
        }
    }
}

TEST_F(FileIo, EveryFailingCallOfASaveLeavesTheFileAsItWas) {
    const std::string path = dir_.path("GAME.SAV");
    // These bytes differ from the game's in length and value, so the test can tell which version a
    // backup holds.
    const Bytes older_backup = {0xBB, 0xBB, 0xBB};
    for (bool backup : {false, true}) {
        const std::vector<FileCall>& sequence = backup ? kBackedUpSave : kPlainSave;
        // With 15 calls in one sequence and 23 in the other, four faults each make 152 saves.
        for (std::size_t n = 1; n <= sequence.size(); ++n) {
            for (Injected fault : kFaults) {
                SCOPED_TRACE(::testing::Message()
                             << (backup ? "backup, " : "") << "call " << n << " "
                             << file_call_name(sequence[n - 1]) << " " << fault_name(fault));
                // Both files are written anew for each fault, since a save that survives changes
                // the game and may replace the backup.
                write_bytes(path, kSmall);
                write_bytes(path + "~", older_backup);
                FaultyFileCalls calls;
                inject(calls, static_cast<int>(n), fault);
                const WriteResult result =
                    write_patch(calls, path, kSmallPatch, backup ? kBackup : kNoBackup);
                EXPECT_TRUE(calls.fault_hit());
                EXPECT_EQ(result.ok, survives(sequence[n - 1], fault));
                // The outcome is all or nothing: a reported failure must leave the old bytes, even
                // when the fault hits a late call such as the unlinkat or a close after the span
                // was written.
                EXPECT_EQ(read_bytes(path), result.ok ? kSmallPatched : kSmall);
                EXPECT_EQ(calls.open_descriptors(), 0u);
                // The backup is the old version or, when it could not be made, the older one.
                const Bytes kept = read_bytes(path + "~");
                // Which of the two it is depends on whether the rename was reached. A partly
                // written backup is ruled out, because the bytes first go to a temporary file.
                EXPECT_TRUE(kept == kSmall || kept == older_backup);
                if (result.ok) {
                    EXPECT_EQ(kept, backup ? kSmall : older_backup);
                }
                // No temporary file stays behind.
                EXPECT_EQ(names(), (std::vector<std::string>{"GAME.SAV", "GAME.SAV~"}));
            }
        }
    }
}

TEST_F(FileIo, AFailedWriteIsUndoneWithTheSpansOldBytes) {
    // The pwrite fills the disk half way; the old bytes go back in one pwrite, written through.
    const std::string path = dir_.path("GAME.SAV");
    write_bytes(path, kSmall);
    FaultyFileCalls calls;
    calls.shorten_call(9);
    EXPECT_FALSE(write_patch(calls, path, kSmallPatch, kNoBackup).ok);
    EXPECT_EQ(read_bytes(path), kSmall);
    const std::vector<FileCall> journaled(kPlainSave.begin(), kPlainSave.begin() + 9);
    std::vector<FileCall> expected = journaled;
    expected.insert(expected.end(), {FileCall::Pwrite, FileCall::Fstat, FileCall::Unlinkat,
                                     FileCall::Close, FileCall::Close, FileCall::Close});
    EXPECT_EQ(calls.log(), expected);
}

TEST_F(FileIo, BackupTakesThePermissionBitsAndReplacesAnOlderOne) {
    const std::string path = dir_.path("GAME.SAV");
    write_bytes(path, kSmall);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // At 100 bytes the older backup is longer than the game, so writing over it without replacing
    // it would leave 80 stale bytes at the end.
    write_bytes(path + "~", Bytes(100, 0x55));
    // This mask would cut 0640 down to 0600 when a file is created. Only a later fchmod, which
    // ignores the mask, gives the backup the full mode.
    const mode_t old_mask = ::umask(077);
    const bool ok = write_patch(posix_file_calls(), path, kSmallPatch, kBackup).ok;
    ::umask(old_mask);
    // The mask is process-wide and an ASSERT leaves the test at once, so it comes after the old
    // mask is back.
    ASSERT_TRUE(ok);
    EXPECT_EQ(read_bytes(path + "~"), kSmall);
    struct stat st {};
    ASSERT_EQ(::lstat((path + "~").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(backup_name("dir/GAME.SAV"), "dir/GAME.SAV~");
}

TEST_F(FileIo, AnythingButARegularFileInTheBackupsPlaceRefusesTheSave) {
    const std::string path = dir_.path("GAME.SAV");
    const std::string backup = path + "~";
    const std::string target = dir_.path("TARGET");
    struct Case {
        const char* what;
        void (*make)(const std::string& backup, const std::string& target);
    };
    const Case cases[] = {
        {"directory",
         [](const std::string& b, const std::string&) { std::filesystem::create_directory(b); }},
        {"fifo", [](const std::string& b, const std::string&) { ::mkfifo(b.c_str(), 0600); }},
        {"link to a file",
         [](const std::string& b, const std::string& t) {
             write_bytes(t, {1, 2, 3});
             std::filesystem::create_symlink(t, b);
         }},
        {"dangling link",
         [](const std::string& b, const std::string& t) { std::filesystem::create_symlink(t, b); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(path, kSmall);
        c.make(backup, target);
        // symlink_status looks at the link itself; following it would report the target's type and
        // miss a link replaced by a file.
        const auto type_before = std::filesystem::symlink_status(backup).type();
        FaultyFileCalls calls;
        EXPECT_FALSE(write_patch(calls, path, kSmallPatch, kBackup).ok);
        EXPECT_EQ(read_bytes(path), kSmall);
        // The backup's place is examined before anything is written, so the refusal also comes
        // before the journal.
        EXPECT_EQ(std::count(calls.log().begin(), calls.log().end(), FileCall::Pwrite), 0);
        EXPECT_EQ(std::filesystem::symlink_status(backup).type(), type_before);
        EXPECT_EQ(calls.open_descriptors(), 0u);
        if (std::filesystem::exists(target)) {
            EXPECT_EQ(read_bytes(target), (Bytes{1, 2, 3}));  // never followed
        } else {
            EXPECT_FALSE(std::filesystem::exists(target));  // never created through the link
        }
        // For a link this removes the link and not what it points to, so the target is removed
        // separately. In the cases that made no target that call does nothing.
        std::filesystem::remove_all(backup);
        std::filesystem::remove(target);
        EXPECT_EQ(names(), (std::vector<std::string>{"GAME.SAV"}));
    }
}

TEST_F(FileIo, AnUnwritableDirectoryRefusesTheSave) {
    const std::string path = dir_.path("GAME.SAV");
    write_bytes(path, kSmall);
    // Root may write any directory, so the refusal is injected there as well.
    FaultyFileCalls calls;
    calls.fail_call(8, EACCES);  // the temporary file's openat
    EXPECT_FALSE(write_patch(calls, path, kSmallPatch, kBackup).ok);
    EXPECT_EQ(calls.log()[7], FileCall::Openat);
    EXPECT_EQ(read_bytes(path), kSmall);
    // Without a backup the file itself is still writable: the journal, which such a
    // directory refuses, is left out, and the span written in place.
    FaultyFileCalls no_journal;
    no_journal.fail_call(4, EACCES);  // the journal's openat
    EXPECT_TRUE(write_patch(no_journal, path, kSmallPatch, kNoBackup).ok);
    ASSERT_TRUE(no_journal.fault_hit());
    EXPECT_EQ(no_journal.log()[3], FileCall::Openat);
    EXPECT_EQ(read_bytes(path), kSmallPatched);
    EXPECT_EQ(names(), (std::vector<std::string>{"GAME.SAV"}));
    EXPECT_EQ(no_journal.open_descriptors(), 0u);
    write_bytes(path, kSmall);

    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
        EXPECT_FALSE(write_patch(posix_file_calls(), path, kSmallPatch, kBackup).ok);
        ::chmod(dir_.path().c_str(), 0755);
        EXPECT_EQ(read_bytes(path), kSmall);
        // Without a backup the file itself is still writable.
        ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
        EXPECT_TRUE(write_patch(posix_file_calls(), path, kSmallPatch, kNoBackup).ok);
        ::chmod(dir_.path().c_str(), 0755);
        EXPECT_EQ(read_bytes(path), kSmallPatched);
    }
}

TEST_F(FileIo, ABackupOfAFileNamedWithoutADirectoryGoesBesideIt) {
    write_bytes(dir_.path("GAME.SAV"), kSmall);
    // The working directory belongs to the whole process, so it is saved and put back before any
    // expectation is tested.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    // The name has no slash, so the directory that takes the backup and the journal has to be
    // worked out as the current one.
    const bool ok = write_patch(posix_file_calls(), "GAME.SAV", kSmallPatch, kBackup).ok;
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(ok);
    EXPECT_EQ(read_bytes(dir_.path("GAME.SAV~")), kSmall);
    EXPECT_EQ(read_bytes(dir_.path("GAME.SAV")), kSmallPatched);
}

}  // namespace
}  // namespace ironmarch::model
