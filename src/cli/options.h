// The command line of ironmarch-editor, parsed with getopt_long.
#pragma once

#include <optional>
#include <string>

namespace ironmarch::cli {

inline constexpr const char* kProgram = "ironmarch-editor";

struct Options {
    enum class Action { Edit, Help, Version, Print, Apply, Diff };
    Action action = Action::Edit;
    bool json = false;       // --json: print as JSON (implies --print)
    bool no_backup = false;  // --no-backup: saving keeps no NAME~ beside the saved game
    // --colours=pc|terminal|none; Default where none was given.
    enum class Colours { Default, Pc, Terminal, None };
    Colours colours = Colours::Default;
    std::string path;  // FILE or DIRECTORY; empty when none was given

    // --apply EDITS FILE and --diff A B
    std::string edits_path;  // --apply: the edits file, "-" for standard input
    bool dry_run = false;    // --dry-run: show what --apply would change, write nothing
    std::string other_path;  // --diff: B, compared with A in path
};

// The options, or nothing after a message on standard error in the GNU form ("unrecognized
// option '--x'", "missing file operand", then "Try 'ironmarch-editor --help' for more
// information."); the program then ends with status 2. --help and --version win over
// everything else that is valid.
std::optional<Options> parse_options(int argc, char** argv);

std::string help_text();
std::string version_text();

}  // namespace ironmarch::cli
