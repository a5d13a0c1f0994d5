// --diff A B: two saved games compared soldier by soldier.
#pragma once

#include <string>

#include "model/file_calls.h"
#include "report/escape.h"

namespace ironmarch::cli {

// Prints every field that differs between the saved games at from and to, the cash bytes and
// the count of other bytes that differ, as text or JSON. Returns 0 when the files are equal,
// 1 when they differ, 2 when one cannot be read (or output fails), as cmp does.
int diff_saved_games(model::FileCalls& calls, const std::string& from, const std::string& to,
                     bool json, report::Charset charset);

}  // namespace ironmarch::cli
