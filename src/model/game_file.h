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

// A journal beside the file means a save that did not finish: its old bytes go back before
// the file is read, where the file can be written. False when it cannot be told whether
// there is one. Every reading of a saved game comes after it.
bool recover_before_load(FileCalls& calls, const std::string& name);

// The first kImageSize bytes of the regular file name (fewer when the file is
// shorter), read with a single read request; the file is closed before this
// returns. Nothing on any failure: the file cannot be opened, is not a regular
// file, the read fails or returns fewer bytes than the file holds, or the close
// fails. A read interrupted before it transferred anything is tried once more.
std::optional<std::vector<std::uint8_t>> read_image(FileCalls& calls, const std::string& name);

// Asked with the stamp of the file just opened for saving: whether its present
// bytes are to be kept as a backup before anything is written.
using BackupDue = std::function<bool(const FileStamp&)>;

struct WriteResult {
    bool ok = false;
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
// A journal of an unfinished earlier save is played back first. When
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
