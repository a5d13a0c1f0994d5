#include "cli/print.h"

#include <cstdio>

#include "cli/options.h"
#include "cli/output.h"
#include "model/load.h"
#include "report/team_report.h"

namespace ironmarch::cli {

int print_saved_game(model::FileCalls& calls, const std::string& path, bool json,
                     report::Charset charset) {
    auto image = model::read_image(calls, path);
    if (!image) {
        std::fprintf(stderr, "%s: %s: Can't read data!\n", kProgram,
                     report::escape_file_name(path, charset).c_str());
        return 1;
    }
    const model::Team team = model::load_team(*image);
    const std::string text = json ? report::team_json(team) : report::team_text(team, charset);
    return write_stdout(text) ? 0 : 1;
}

}  // namespace ironmarch::cli
