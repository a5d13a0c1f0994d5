// Ironmarch Editor: read the command line, then start the kit, run start-up and enter the event
// loop; or print a saved game without a terminal.
#include <cstdio>
#include <exception>

#include "cli/options.h"
#include "cli/output.h"
#include "cli/print.h"
#include "editor_file_calls.h"
#include "forms/kit.h"
#include "places/drives.h"
#include "screens/program.h"
#include "terminal/terminal_backend.h"

int main(int argc, char** argv) {
    using namespace ironmarch;
    const auto options = cli::parse_options(argc, argv);
    if (!options) return 2;
    // No setlocale here: the character set is read from the locale's name (utf8_locale), and
    // the one call that needs the locale loaded (matching a name outside ASCII) loads it.
    switch (options->action) {
        case cli::Options::Action::Help:
            return cli::write_stdout(cli::help_text()) ? 0 : 1;
        case cli::Options::Action::Version:
            return cli::write_stdout(cli::version_text()) ? 0 : 1;
        case cli::Options::Action::Print:
            return cli::print_saved_game(
                editor_file_calls(), options->path, options->json,
                terminal::utf8_locale() ? report::Charset::Utf8 : report::Charset::Ascii);
        case cli::Options::Action::Edit:
            break;
    }

    places::Drives drives;
    terminal::TerminalBackend terminal;
    forms::Kit kit(terminal);
    try {
        screens::ProgramOptions program_options;
        program_options.backups = !options->no_backup;
        screens::Program program(kit, drives, editor_file_calls(), program_options);
        if (options->path.empty())
            program.start();
        else
            program.start_at(options->path);
        int status = kit.run();
        terminal.restore();
        return status;
    } catch (const std::exception& e) {
        // Whatever escapes a handler ends the program, but never with the terminal left
        // in the editor's modes.
        terminal.restore();
        std::fprintf(stderr, "ironmarch-editor: %s\n", e.what());
        return 1;
    }
}
