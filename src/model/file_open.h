// Opening files for the file layer: the flags every open takes, and the check that a name
// leads to a regular file.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "model/file_io.h"

namespace ironmarch::model::detail {

// Flags of every open: no inheritance, no controlling terminal, and no waiting for a writer
// or reader at the other end of a FIFO.
inline constexpr int kCommonFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// Opens name and checks that it is a regular file; the descriptor is closed again on
// failure.
std::optional<int> open_regular(FileCalls& calls, const std::string& name, int flags,
                                struct stat& st);

std::optional<FileStamp> stamp_of(FileCalls& calls, int fd);

}  // namespace ironmarch::model::detail
