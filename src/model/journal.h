// The rollback journal of a save: the old bytes of the span a save is about to write, kept
// beside the saved game as NAME~journal and synced before the saved game is touched, removed
// once the new bytes are synced and the file closed. A journal found later means a save that
// did not finish: where the span still holds only its old and new bytes, the old ones are
// written back, so a save is all or nothing however the system splits or loses its writes.
//
// The journal's bytes, every number little-endian (N the span's length):
//
//   offset       size  field
//   0            8     "IMJRNL2\n"
//   8            8     device of the saved game
//   16           8     inode of the saved game
//   24           8     size of the saved game, in bytes
//   32           8     offset: where the span starts in the saved game
//   40           8     N
//   48           N     the span's old bytes
//   48 + N       N     the span's new bytes
//   48 + 2N      4     check sum of bytes 0 to 47 + 2N: FNV-1a over 64-bit words, then the
//                      bytes left over, folded to 32 bits
//
// A journal is played back only when it is this user's own: a regular file (never followed
// through a symbolic link) with one link, owned by the user or by the saved game's owner,
// mode 0600, its length the one its header gives and every field in range. A save holds a
// lock on the saved game (FileCalls::lock) from before it looks for a journal until it has
// removed its own, so a journal whose file nobody holds locked belongs to no live save.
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

enum class JournalForm {
    Whole,     // every field read and in range, the check sum right
    CutShort,  // the start of a journal, or one whose check sum is wrong: never synced
    Broken,    // no journal of this editor's, or one whose fields are out of range
};

struct DecodedJournal;

struct Journal {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    off_t offset = 0;
    std::vector<std::uint8_t> old_bytes;
    std::vector<std::uint8_t> new_bytes;  // as many as old_bytes

    std::vector<std::uint8_t> encode() const;
    static DecodedJournal decode(std::span<const std::uint8_t> bytes);
};

struct DecodedJournal {
    JournalForm form = JournalForm::Broken;
    Journal journal;  // with Whole
};

enum class Recovery {
    Clear,       // no journal, or one removed: the span holds its old or its new bytes whole
    RolledBack,  // the old bytes were written back
    Foreign,     // a journal not this user's own, or broken, left alone
    Stuck,       // the journal could not be read or removed, the file not touched: it stays
    Failed,      // the old bytes could not be written back: the journal stays
};

// Looks for the journal of the saved game open read-write as fd (with st its status, and
// the caller holding its lock) in the directory dir under the journal name of base, and
// plays it back. A journal cut short (never synced, so the file was not touched under it),
// one that belongs to another file, or whose span holds its old or new bytes whole, or
// bytes of neither, is removed unplayed.
Recovery recover(FileCalls& calls, int dir, const std::string& base, int fd, const struct stat& st);

}  // namespace ironmarch::model
