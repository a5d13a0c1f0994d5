// A save cut off in the middle, as a process killed while it wrote would leave it: its
// journal beside the saved game, and the file holding part of the new bytes.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/journal.h"
#include "support/temp_tree.h"

namespace ironmarch::testing {

// The id of a process that has ended.
inline pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The file at path holds old_file now. A save of process pid that meant to write new_bytes at
// offset is cut off after the first `written` of them: the journal it kept beside the file,
// and the file as it left it. Returns the journal.
inline model::Journal cut_off_save(const std::string& path,
                                   const std::vector<std::uint8_t>& old_file, std::uint32_t offset,
                                   const std::vector<std::uint8_t>& new_bytes, std::size_t written,
                                   pid_t pid) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    model::Journal j;
    j.pid = pid;
    j.device = st.st_dev;
    j.inode = st.st_ino;
    j.size = st.st_size;
    j.offset = offset;
    j.old_bytes.assign(old_file.begin() + offset, old_file.begin() + offset + new_bytes.size());
    j.new_bytes = new_bytes;
    write_bytes(path + "~journal", j.encode());
    std::vector<std::uint8_t> torn = old_file;
    std::copy_n(new_bytes.begin(), written, torn.begin() + offset);
    write_bytes(path, torn);
    return j;
}

}  // namespace ironmarch::testing
