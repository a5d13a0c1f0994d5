// The top of the file layer: a saved game's file read, recovered and written. Reading takes
// the image that loading turns into a team; writing puts a planned patch (save_plan.h) into
// the file in place, all or nothing, with its backup (backup.h) and its rollback journal
// (journal.h). Everything goes through FileCalls (file_calls.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/file_calls.h"
#include "model/patch.h"

namespace ironmarch::model {

// What loading found beside a saved game.
struct LoadCheck {
    // False when it cannot be told whether a journal stands beside the file.
    bool ok = false;
    // A NAME~journal that is not this user's own, or is broken, stands beside the file and was
    // left alone: the file is read as it is, and saving refuses until the user removes it.
    bool foreign_journal = false;
};

// A journal beside the file means a save that did not finish: its old bytes go back before
// the file is read, where the file can be written and no live save holds its lock (a locked
// one is left to its save). The journal stands beside the file's real name, a symbolic link
// resolved. Every reading of a saved game comes after it.
LoadCheck recover_before_load(FileCalls& calls, const std::string& name);

// The first kImageSize bytes of the regular file name (fewer when the file is shorter), read
// with a single read request after recover_before_load's work, and what that found; the file
// is closed before this returns. Nothing on any failure: the file cannot be opened, is not a
// regular file, the read fails or returns fewer bytes than the file holds, or the close
// fails. A read interrupted before it transferred anything is tried once more. Where no
// journal stands, the file is only opened, its status taken, the journal's name looked up,
// read and closed.
struct Image {
    std::vector<std::uint8_t> bytes;
    bool foreign_journal = false;
};
std::optional<Image> read_image(FileCalls& calls, const std::string& name);

// Asked with the stamp of the file just opened for saving: whether its present
// bytes are to be kept as a backup before anything is written.
using BackupDue = std::function<bool(const FileStamp&)>;

// Why a save refused to write anything, where the reason is not a failing call.
enum class Refusal {
    None,
    Locked,          // another program holds the lock: it is saving the file now
    ForeignJournal,  // a foreign or broken NAME~journal stands beside the file
};

struct WriteResult {
    bool ok = false;
    Refusal refusal = Refusal::None;
    // The file's stamp after this call wrote into it (a rolled-back write included);
    // none when nothing was written or the stamp could not be taken.
    std::optional<FileStamp> written;
    // The save failed and so did putting the old bytes back: the file may hold the patch
    // in part or whole. Where its journal could be kept, the next save or load into the
    // file puts the old bytes back first.
    bool may_hold_patch = false;
    // With may_hold_patch and no written stamp: the device and inode of the file, whose
    // content is this run's own from now on whatever its stamp.
    std::optional<FileStamp> unknown;
};

// Writes patch into the regular file name in place: never renamed, truncated,
// re-created or lengthened; when any byte of the patch lies at or beyond the file's
// end nothing is written at all. opened, when given, is called as soon as the file is
// open for writing, before anything is written.
//
// The file's lock is taken at once (a file another program locked is refused, without
// waiting); a journal of an unfinished earlier save is played back then. When
// backup_due says so (asked with the stamp of the file as it was opened), the file's bytes
// are kept in NAME~ beside it; without a backup nothing is written. The
// span from the patch's first to its last byte is read and patched in memory; its old and
// new bytes go into the journal NAME~journal, which is synced with the directory before
// the span is written back in one pwrite (an interrupted call is repeated, a short one is
// a failure) and synced; then the journal is removed. When any step fails, the span's old
// bytes are written back and synced before the failure is reported, so a failed save
// leaves the file as it was; when even that fails, the journal stays for the next save or
// load. Where the directory refuses the journal (no write permission), the span is
// written in place without one.
WriteResult write_patch(FileCalls& calls, const std::string& name, std::span<const PatchByte> patch,
                        const BackupDue& backup_due, const std::function<void()>& opened = {});

}  // namespace ironmarch::model
