// The time of single saves through the real calls in a directory of the caller's choice, so that
// the same program measures tmpfs and a disk.
#pragma once

#include <filesystem>

namespace ironmarch::bench {

// Times saves of DEMO.SAV in dir, first saves (the backup made, none there before) and later
// ones (no backup due), and prints the median, the quartiles and the span written. Each save
// starts from a synced filesystem and changes one byte of the span. Returns 0 when every save
// succeeded.
int time_saves_in(const std::filesystem::path& dir, int saves);

}  // namespace ironmarch::bench
