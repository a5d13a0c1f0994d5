// --apply EDITS FILE: a saved game edited from the command line, saved as SAVE saves.
#pragma once

#include <string>

#include "model/file_calls.h"
#include "report/escape.h"

namespace ironmarch::cli {

struct ApplyRequest {
    std::string edits_path;  // the edits file; "-" for standard input
    std::string path;        // the saved game
    bool dry_run = false;    // print what would change, write nothing
    bool backups = true;     // keep NAME~ before writing
    bool json = false;       // print the changes as JSON
};

// Loads the saved game, applies every edit, and saves the team through the editor's save
// path (a backup first unless backups is off, all or nothing), then prints what changed in
// the form of --diff. Nothing is written when any edit is refused, the edits file cannot
// be read or is no JSON, or the file is no saved game (a name without .SAV, too short for
// a soldier's record, unreadable). Returns 0, or 1 after the messages on standard error.
int apply_edits_file(model::FileCalls& calls, const ApplyRequest& request, report::Charset charset);

}  // namespace ironmarch::cli
