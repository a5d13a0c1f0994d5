// The rollback journal of a save: the old bytes of the span a save is about to write, kept
// beside the saved game as NAME~journal and synced before the saved game is touched, removed
// once the new bytes are synced and the file closed. A journal found later means a save that
// did not finish: where the span still holds only its old and new bytes, the old ones are
// written back, so a save is all or nothing however the system splits or loses its writes.
//
// The journal's bytes, every number little-endian (N the span's length):
//
//   offset       size  field
//   0            8     "IMJRNL1\n"
//   8            8     pid: the process whose save it is
//   16           8     device of the saved game
//   24           8     inode of the saved game
//   32           8     size of the saved game, in bytes
//   40           8     offset: where the span starts in the saved game
//   48           8     N
//   56           N     the span's old bytes
//   56 + N       N     the span's new bytes
//   56 + 2N      4     check sum of bytes 0 to 55 + 2N: FNV-1a over 64-bit words, then the
//                      bytes left over, folded to 32 bits
//
// Anything else under the journal's name (another length, another magic, a wrong check sum,
// more than 1 MiB) is no whole journal.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/file_calls.h"

namespace ironmarch::model {

// The journal's name beside the saved game: its exact name with "~journal" appended.
std::string journal_name(const std::string& base);

struct Journal {
    pid_t pid = 0;  // the process whose save it is
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> old_bytes;
    std::vector<std::uint8_t> new_bytes;  // as many as old_bytes

    std::vector<std::uint8_t> encode() const;
    // Nothing unless bytes are a whole journal, its check sum right.
    static std::optional<Journal> decode(std::span<const std::uint8_t> bytes);
};

enum class Recovery {
    Clear,       // no journal, or one removed: the file holds what its span held before
    RolledBack,  // the old bytes were written back
    Busy,        // a save of another live process, or a journal that cannot be read or removed
    Failed,      // the old bytes could not be written back: the journal stays
};

struct RecoveryResult {
    Recovery recovery = Recovery::Clear;
    bool own = false;  // the journal was this process's own
};

// Looks for the journal of the saved game open read-write as fd (with st its status) in the
// directory dir under the journal name of base, and plays it back. A journal that does not
// decode (cut short before it was synced, when the file was not yet touched), that belongs
// to another file, or whose span no longer holds old and new bytes only, is removed unplayed.
RecoveryResult recover(FileCalls& calls, int dir, const std::string& base, int fd,
                       const struct stat& st);

}  // namespace ironmarch::model
