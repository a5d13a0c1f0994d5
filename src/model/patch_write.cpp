// write_patch: a patch written into a saved game in place, all or nothing, with its backup
// and its rollback journal.
#include "model/game_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "model/backup.h"
#include "model/file_helpers.h"
#include "model/journal.h"

namespace ironmarch::model {
namespace {

// A saved game is a few dozen KiB. A file far larger is no saved game, and is not read
// whole into memory for a backup.
constexpr off_t kMaxBackupSize = off_t{64} << 20;

// One save in progress: the descriptors it holds and what it knows of the file.
class PatchWrite {
  public:
    PatchWrite(FileCalls& calls, const std::string& name) : calls_(calls), name_(name) {}
    // Whatever way the save ends, a journal that never became hot goes again: the file was
    // not touched under it.
    ~PatchWrite() {
        if (journal_named_ && !journal_hot_) remove_journal();
        if (journal_ >= 0) calls_.close(journal_);
        if (dir_ >= 0) calls_.close(dir_);
        if (fd_ >= 0) calls_.close(fd_);
    }

    WriteResult run(std::span<const PatchByte> patch, const BackupDue& backup_due,
                    const std::function<void()>& opened);

  private:
    bool remove_journal() {
        if (calls_.unlinkat(dir_, journal_name(parts_.base).c_str(), 0) != 0) return false;
        journal_named_ = false;
        return true;
    }
    bool open_game();
    bool open_journal();
    bool read_span(bool backup);
    bool write_journal();
    bool write_new();
    bool finish();
    void roll_back();
    void after_close_failed();

    FileCalls& calls_;
    const std::string& name_;
    std::string real_name_;  // the file's own name, a symbolic link resolved
    PathParts parts_;
    int fd_ = -1;
    int dir_ = -1;
    int journal_ = -1;
    bool journal_named_ = false;  // created by this save and not removed yet
    bool journal_hot_ = false;    // written and synced, the file maybe touched since
    struct stat st_ {};
    off_t first_ = 0;
    std::vector<std::uint8_t> old_span_;
    std::vector<std::uint8_t> new_span_;
    WriteResult result_;
};

// The file open for writing through to the disk (O_DSYNC: each pwrite is synced as it
// returns), under its real name.
bool PatchWrite::open_game() {
    std::optional<detail::OpenGame> game = detail::open_game(calls_, name_, O_RDWR | O_DSYNC);
    if (!game) return false;
    fd_ = game->fd;
    st_ = game->st;
    real_name_ = std::move(game->name);
    parts_ = split_path(real_name_);
    return !parts_.base.empty();
}

// The journal's place beside the file, after playing back what an unfinished save left
// there. A directory that refuses new files leaves the save without a journal.
bool PatchWrite::open_journal() {
    dir_ = open_parent_directory(calls_, parts_);
    if (dir_ < 0) return errno == EACCES;
    const std::string journal = journal_name(parts_.base);
    constexpr int kFlags =
        O_WRONLY | O_DSYNC | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    for (int attempt = 0; attempt < 2; ++attempt) {
        journal_ = calls_.openat(dir_, journal.c_str(), kFlags, 0600);
        journal_named_ = journal_ >= 0;
        if (journal_ >= 0) return true;
        if (errno == EACCES || errno == EPERM || errno == EROFS) return true;
        if (errno != EEXIST || attempt > 0) return false;
        // This save holds the lock: a journal found is no live save's.
        const Recovery found = recover(calls_, dir_, parts_.base, fd_, st_);
        if (found == Recovery::Failed) result_.may_hold_patch = true;
        if (found == Recovery::Foreign) result_.refusal = Refusal::ForeignJournal;
        if (found != Recovery::Clear && found != Recovery::RolledBack) return false;
        if (calls_.fstat(fd_, &st_) != 0) return false;
    }
    return false;
}

// The span's bytes as the file holds them now. With a backup due the whole file is read
// once, kept as the backup, and the span taken from it; otherwise only the span is read.
bool PatchWrite::read_span(bool backup) {
    if (!backup) return detail::read_all(calls_, fd_, old_span_, first_);
    if (st_.st_size > kMaxBackupSize || dir_ < 0) return false;
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(st_.st_size));
    if (!detail::read_all(calls_, fd_, whole, 0)) return false;
    if (!keep_backup(calls_, dir_, parts_.base, whole, st_.st_mode)) return false;
    std::copy_n(whole.begin() + first_, old_span_.size(), old_span_.begin());
    return true;
}

// The journal goes to the disk, and with it the directory that names it (and the backup
// renamed there), before the file is touched.
bool PatchWrite::write_journal() {
    if (journal_ < 0) return dir_ < 0 || detail::sync(calls_, dir_);
    Journal j;
    j.device = st_.st_dev;
    j.inode = st_.st_ino;
    j.size = st_.st_size;
    j.offset = first_;
    j.old_bytes = old_span_;
    j.new_bytes = new_span_;
    if (!detail::write_all(calls_, journal_, j.encode(), 0) || !detail::sync(calls_, dir_))
        return false;
    journal_hot_ = true;
    return true;
}

bool PatchWrite::write_new() {
    if (!detail::write_all(calls_, fd_, new_span_, first_)) return false;
    result_.written = detail::stamp_of(calls_, fd_);
    return result_.written.has_value();
}

// The new bytes are on the disk: the journal goes, then every descriptor but the file's.
bool PatchWrite::finish() {
    if (journal_ >= 0) {
        if (!remove_journal()) return false;
        journal_hot_ = false;
        const int fd = std::exchange(journal_, -1);
        if (calls_.close(fd) != 0) return false;
    }
    if (dir_ >= 0 && calls_.close(std::exchange(dir_, -1)) != 0) return false;
    return true;
}

// Whatever part of the span reached the file, the old bytes go back over it. When they
// cannot, a hot journal stays for the next save or load.
void PatchWrite::roll_back() {
    result_.written.reset();
    if (detail::write_all(calls_, fd_, old_span_, first_)) {
        result_.written = detail::stamp_of(calls_, fd_);
        if (journal_hot_ && remove_journal()) journal_hot_ = false;
        return;
    }
    result_.may_hold_patch = true;
    result_.written = detail::stamp_of(calls_, fd_);
    if (!result_.written) result_.unknown = FileStamp::of(st_);
}

// The file was written and synced but its close failed, which may mean the bytes never
// reached it: it is opened again and the old span written back, provided the name still
// leads to the same file.
void PatchWrite::after_close_failed() {
    struct stat st {};
    const std::optional<int> fd = detail::open_regular(calls_, real_name_, O_RDWR | O_DSYNC, st);
    const bool same = fd && st.st_dev == st_.st_dev && st.st_ino == st_.st_ino;
    if (same && detail::write_all(calls_, *fd, old_span_, first_)) {
        result_.written = detail::stamp_of(calls_, *fd);
    } else {
        // What the file holds is not known, nor its stamp, which a write back that got part of
        // the way has moved: the file is this run's own from now on, by device and inode.
        result_.may_hold_patch = true;
        result_.written.reset();
        result_.unknown = FileStamp::of(st_);
    }
    if (fd) calls_.close(*fd);
}

WriteResult PatchWrite::run(std::span<const PatchByte> patch, const BackupDue& backup_due,
                            const std::function<void()>& opened) {
    if (!open_game()) return result_;
    if (opened) opened();
    // A patch byte at or beyond the end would lengthen the file: write nothing.
    std::uint32_t first = UINT32_MAX;
    std::uint32_t last = 0;
    for (const PatchByte& byte : patch) {
        if (static_cast<off_t>(byte.offset) >= st_.st_size) return result_;
        first = std::min(first, byte.offset);
        last = std::max(last, byte.offset);
    }
    if (patch.empty()) {
        result_.ok = calls_.close(std::exchange(fd_, -1)) == 0;
        return result_;
    }
    const FileStamp at_open = FileStamp::of(st_);
    // The lock is held until the file is closed, after the journal's removal. A save of
    // another program's is a few milliseconds, or stopped for good: none is waited for.
    if (calls_.lock(fd_) != 0) {
        if (errno == EAGAIN || errno == EACCES) result_.refusal = Refusal::Locked;
        return result_;
    }
    if (!open_journal()) return result_;
    // Asked with the file as it was opened: a journal played back since puts back bytes of a
    // version that the caller knows.
    const bool backup = backup_due && backup_due(at_open);
    first_ = first;
    old_span_.resize(last - first + 1);
    if (!read_span(backup)) return result_;
    new_span_ = old_span_;
    for (const PatchByte& byte : patch) new_span_[byte.offset - first] = byte.value;

    if (!write_journal()) return result_;
    const bool written = write_new() && finish();
    if (!written) roll_back();
    const bool closed = calls_.close(std::exchange(fd_, -1)) == 0;
    if (written && !closed) after_close_failed();
    result_.ok = written && closed;
    return result_;
}

}  // namespace

WriteResult write_patch(FileCalls& calls, const std::string& name, std::span<const PatchByte> patch,
                        const BackupDue& backup_due, const std::function<void()>& opened) {
    return PatchWrite(calls, name).run(patch, backup_due, opened);
}

}  // namespace ironmarch::model
