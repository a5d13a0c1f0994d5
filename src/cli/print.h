// --print and --json: a saved game shown without the editor.
#pragma once

#include <string>

#include "model/file_calls.h"
#include "report/escape.h"

namespace ironmarch::cli {

// Loads the saved game at path and writes it to standard output as a table, or as JSON.
// A warning on standard error tells of a name without .SAV or a file too short for a soldier;
// the report follows all the same. Returns the exit status: 0, or 1 after
// "ironmarch-editor: PATH: Can't read data!" (the
// name escaped) or a write error on standard error.
int print_saved_game(model::FileCalls& calls, const std::string& path, bool json,
                     report::Charset charset);

}  // namespace ironmarch::cli
