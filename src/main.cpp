// Ironmarch Editor: read the command line, then start the kit, run start-up and enter the event
// loop; or print a saved game without a terminal.
#include <cstdio>
#include <exception>
#include <optional>

#include "cli/apply.h"
#include "cli/diff.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/print.h"
#include "editor_file_calls.h"
#include "forms/kit.h"
#include "places/dosbox_config.h"
#include "places/drives.h"
#include "report/escape.h"
#include "screens/program.h"
#include "terminal/terminal_backend.h"

namespace {

std::optional<ironmarch::terminal::ColourChoice> colour_choice(
    ironmarch::cli::Options::Colours colours) {
    using ironmarch::cli::Options;
    using ironmarch::terminal::ColourChoice;
    switch (colours) {
        case Options::Colours::Pc:
            return ColourChoice::Pc;
        case Options::Colours::Terminal:
            return ColourChoice::Terminal;
        case Options::Colours::None:
            return ColourChoice::None;
        case Options::Colours::Default:
            break;
    }
    return std::nullopt;
}

// The editor on the terminal, until QUIT, F10 or a signal ends it.
int run_editor(const ironmarch::cli::Options& options, ironmarch::report::Charset charset) {
    using namespace ironmarch;
    places::Drives drives("/proc/self/mounts", places::dosbox_drives);
    terminal::TerminalBackend terminal(colour_choice(options.colours));
    forms::Kit kit(terminal);
    try {
        screens::ProgramOptions program_options;
        program_options.backups = !options.no_backup;
        screens::Program program(kit, drives, editor_file_calls(), program_options);
        if (options.path.empty())
            program.start();
        else
            program.start_at(options.path);
        int status = kit.run();
        terminal.restore();
        return status;
    } catch (const std::exception& e) {
        // Whatever escapes a handler ends the program, but never with the terminal left
        // in the editor's modes. The message may name what the environment gave (TERM):
        // shown escaped.
        terminal.restore();
        std::fprintf(stderr, "ironmarch-editor: %s\n",
                     report::escape_file_name(e.what(), charset).c_str());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ironmarch;
    const auto options = cli::parse_options(argc, argv);
    if (!options) return 2;
    // No setlocale here: the character set is read from the locale's name (utf8_locale), and
    // the one call that needs the locale loaded (matching a name outside ASCII) loads it.
    const auto charset = terminal::utf8_locale() ? report::Charset::Utf8 : report::Charset::Ascii;
    switch (options->action) {
        case cli::Options::Action::Help:
            return cli::write_stdout(cli::help_text()) ? 0 : 1;
        case cli::Options::Action::Version:
            return cli::write_stdout(cli::version_text()) ? 0 : 1;
        case cli::Options::Action::Print:
            return cli::print_saved_game(editor_file_calls(), options->path, options->json,
                                         charset);
        case cli::Options::Action::Apply:
            return cli::apply_edits_file(editor_file_calls(),
                                         {options->edits_path, options->path, options->dry_run,
                                          !options->no_backup, options->json},
                                         charset);
        case cli::Options::Action::Diff:
            return cli::diff_saved_games(editor_file_calls(), options->path, options->other_path,
                                         options->json, charset);
        case cli::Options::Action::Edit:
            break;
    }

    return run_editor(*options, charset);
}
