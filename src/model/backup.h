// The backup of a saved game: its bytes kept beside it as NAME~ before a save
// writes into it, so that any save can be undone by copying NAME~ back.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "model/file_calls.h"

namespace ironmarch::model {

// The backup's name: the saved game's exact name with "~" appended, in the same
// directory ("*.SAV" never lists it).
std::string backup_name(const std::string& name);

// Makes bytes the content of the backup of the saved game base in the directory dir, already
// open, with the permission bits of mode. They go into an unnamed file in the directory
// (O_TMPFILE), written through to the disk, which is then given the backup's name, or where an
// older backup stands, the fixed temporary name .NAME~new renamed over it. Where the
// filesystem has no unnamed files, the file is made under .NAME~new itself (exclusively, never
// through a symbolic link). A .NAME~new found in the way is a leftover of a save cut off, and
// is removed. A directory, FIFO, symbolic link or anything else but a regular file in the
// backup's place is never replaced or followed: the backup fails. On any failure nothing new
// keeps a name and an older backup stays as it was. No directory is listed, and the directory
// is not synced: the caller syncs it once for everything it changed there.
bool keep_backup(FileCalls& calls, int dir, const std::string& base,
                 std::span<const std::uint8_t> bytes, mode_t mode);

}  // namespace ironmarch::model
