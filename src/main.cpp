// Ironmarch Editor: start the kit, run start-up, enter the event loop.
#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>

#include "forms/drives.h"
#include "forms/kit.h"
#include "screens/program.h"
#include "screens/version.h"
#include "terminal/terminal_backend.h"

namespace {

constexpr const char* kUsage = "usage: ironmarch-editor [--help | --version]";

void print_help() {
    std::cout << kUsage << "\n\n"
              << "A full-screen editor for the saved games (*.SAV) of Ironmarch.\n"
              << "Started without arguments it shows the file screen in the current\n"
              << "directory: double-click a saved game to edit its eight soldiers.\n"
              << "It needs a terminal of at least 80 x 50 cells and works best with a\n"
              << "mouse and a UTF-8 locale.\n\n"
              << "  --help     show this help and exit\n"
              << "  --version  show the version and exit\n";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ironmarch;
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            print_help();
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::cout << "ironmarch-editor " << screens::kVersionText << "\n";
            return 0;
        }
        std::cerr << kUsage << "\n";
        return 2;
    }

    // Only the character set: how text reaches the terminal.
    std::setlocale(LC_CTYPE, "");
    forms::Drives drives;
    terminal::TerminalBackend terminal;
    forms::Kit kit(terminal, drives);
    try {
        screens::Program program(kit);
        program.start();
        int status = kit.run();
        terminal.restore();
        return status;
    } catch (const std::exception& e) {
        // Whatever escapes a handler ends the program, but never with the terminal left
        // in the editor's modes.
        terminal.restore();
        std::cerr << "ironmarch-editor: " << e.what() << "\n";
        return 1;
    }
}
