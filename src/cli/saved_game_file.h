// What the command line's reports share about the file they were given: its bytes (the cash
// bytes among them, model::stored_cash), and the warnings for a file that looks like no saved
// game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/file_bytes.h"
#include "model/format.h"
#include "report/escape.h"

namespace ironmarch::cli {

// Enough for the image and the cash bytes behind it.
inline constexpr std::size_t kReportBytes = model::kCashOffset + model::kCashLength;
// A saved game is a few dozen KiB: a far larger file is read for no comparison.
inline constexpr std::size_t kMaxSavedGameBytes = std::size_t{64} << 20;

// The header and the first soldier's record: a shorter file holds no whole soldier.
inline constexpr std::size_t kShortestSavedGame = model::kHeaderSize + model::kRecordSize;

// The warning beside a saved game whose journal is not the user's own save's, or is broken.
inline constexpr const char* kForeignJournalLeft =
    "warning: a foreign or broken journal (NAME~journal) stands beside the file, left alone; "
    "remove it before saving";

// The first limit bytes of path, or nothing after "ironmarch-editor: PATH: Can't read data!"
// on standard error. A file longer than limit fails too when whole is set.
std::optional<model::FileBytes> read_saved_game(model::FileCalls& calls, const std::string& path,
                                                std::size_t limit, bool whole,
                                                report::Charset charset);

// Whether the name ends in ".SAV", in any letter case.
bool named_like_saved_game(const std::string& path);

// Writes "ironmarch-editor: PATH: warning: ..." to standard error when the name does not end
// in .SAV (or .SAV~, a saved game's backup) and when the file is shorter than the header and one
// soldier's record. Returns whether it warned.
bool warn_unless_saved_game(const std::string& path, std::uint64_t size, report::Charset charset);

// "ironmarch-editor: PATH: message" on standard error, the name escaped.
void report_file_error(const std::string& path, const std::string& message,
                       report::Charset charset);

}  // namespace ironmarch::cli
