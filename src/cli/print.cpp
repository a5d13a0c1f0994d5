/*
 * Reads one saved game, turns its team and cash into a table or JSON, and writes that out in a
 * single call.
 */
#include "cli/print.h"

#include "cli/output.h"
#include "cli/saved_game_file.h"
#include "model/load.h"
#include "report/team_report.h"

namespace ironmarch::cli {

int print_saved_game(model::FileCalls& calls, const std::string& path, bool json,
                     report::Charset charset) {
    // With whole false, a file longer than kReportBytes is accepted and only its beginning is
    // used.
    auto file = read_saved_game(calls, path, kReportBytes, false, charset);
    if (!file) return 1;
    warn_unless_saved_game(path, file->size, charset);
    const model::Team team = model::load_team(file->bytes);
    const model::StoredCash cash = model::stored_cash(file->bytes);
    const std::string text =
        json ? report::team_json(team, cash) : report::team_text(team, cash, charset);
    return write_stdout(text) ? 0 : 1;
}

}  // namespace ironmarch::cli
