/*
 * Reads two saved games in full, one after the other, and turns their comparison into printed
 * output and an exit status.
 */
#include "cli/diff.h"

#include "cli/output.h"
#include "cli/saved_game_file.h"
#include "report/save_diff.h"

namespace ironmarch::cli {

int diff_saved_games(model::FileCalls& calls, const std::string& from, const std::string& to,
                     bool json, report::Charset charset) {
    constexpr int kTrouble = 2;
    const auto a = read_saved_game(calls, from, kMaxSavedGameBytes, true, charset);
    if (!a) return kTrouble;
    const auto b = read_saved_game(calls, to, kMaxSavedGameBytes, true, charset);
    if (!b) return kTrouble;
    // The warnings wait until both files are read, and neither stops the comparison nor changes
    // the result.
    warn_unless_saved_game(from, a->size, charset);
    warn_unless_saved_game(to, b->size, charset);
    const report::SaveDiff diff = report::diff_saves(a->bytes, b->bytes, charset);
    // Failed output outranks the comparison, even for equal files.
    if (!write_stdout(json ? diff.json : diff.text)) return kTrouble;
    return diff.equal ? 0 : 1;
}

}  // namespace ironmarch::cli
