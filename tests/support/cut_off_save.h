// A save cut off in the middle, as a process killed while it wrote would leave it: its
// journal beside the saved game, and the file holding part of the new bytes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/journal.h"
#include "support/temp_tree.h"

namespace ironmarch::testing {

// Writes the journal j as a save of this user's leaves it beside the saved game path: mode
// 0600, one link.
inline void write_journal(const std::string& path, const model::Journal& j) {
    const std::string journal = path + "~journal";
    write_bytes(journal, j.encode());
    ::chmod(journal.c_str(), 0600);
}

// The file at path holds old_file now. A save that meant to write new_bytes at offset is cut
// off after the first `written` of them: the journal it kept beside the file, and the file as
// it left it. Returns the journal.
inline model::Journal cut_off_save(const std::string& path,
                                   const std::vector<std::uint8_t>& old_file, std::uint32_t offset,
                                   const std::vector<std::uint8_t>& new_bytes,
                                   std::size_t written) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    model::Journal j;
    j.device = st.st_dev;
    j.inode = st.st_ino;
    j.size = st.st_size;
    j.offset = offset;
    j.old_bytes.assign(old_file.begin() + offset, old_file.begin() + offset + new_bytes.size());
    j.new_bytes = new_bytes;
    write_journal(path, j);
    std::vector<std::uint8_t> torn = old_file;
    std::copy_n(new_bytes.begin(), written, torn.begin() + offset);
    write_bytes(path, torn);
    return j;
}

}  // namespace ironmarch::testing
