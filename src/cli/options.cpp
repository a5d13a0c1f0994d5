#include "cli/options.h"

#include <getopt.h>

#include <cstdio>
#include <vector>

namespace ironmarch::cli {
namespace {

enum LongOnly { kNoBackup = 256, kPrint, kJson };

constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"no-backup", no_argument, nullptr, kNoBackup},
    {"print", no_argument, nullptr, kPrint},
    {"json", no_argument, nullptr, kJson},
    {nullptr, 0, nullptr, 0},
};

std::nullopt_t usage_error(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
    return std::nullopt;
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv) {
    // getopt_long names the program by argv[0] in its messages: the name it is known by, not
    // the path it was started by.
    std::vector<char*> args(argv, argv + argc);
    std::string program = kProgram;
    if (args.empty()) args.push_back(nullptr);
    args[0] = program.data();
    args.push_back(nullptr);

    Options options;
    bool help = false;
    bool version = false;
    bool print = false;
    opterr = 1;
    optind = 0;  // a full reset, so that parsing can run more than once
    int c;
    while ((c = getopt_long(static_cast<int>(args.size() - 1), args.data(), "hV", kLongOptions,
                            nullptr)) != -1) {
        switch (c) {
            case 'h':
                help = true;
                break;
            case 'V':
                version = true;
                break;
            case kNoBackup:
                options.no_backup = true;
                break;
            case kPrint:
                print = true;
                break;
            case kJson:
                print = true;
                options.json = true;
                break;
            default:  // getopt_long has written its message
                return usage_error("");
        }
    }
    const int operands = static_cast<int>(args.size() - 1) - optind;
    if (help) {
        options.action = Options::Action::Help;
        return options;
    }
    if (version) {
        options.action = Options::Action::Version;
        return options;
    }
    if (operands > 1) return usage_error("extra operand '" + std::string(args[optind + 1]) + "'");
    if (operands == 1) options.path = args[optind];
    if (print) {
        if (operands == 0) return usage_error("missing file operand");
        options.action = Options::Action::Print;
    }
    return options;
}

std::string help_text() {
    return std::string("Usage: ") + kProgram + " [--no-backup] [FILE | DIRECTORY]\n" +
           "  or:  " + kProgram + " --print [--json] FILE\n" +
           "A full-screen editor for the saved games (*.SAV) of Ironmarch.\n"
           "\n"
           "Without FILE it shows the file screen in the current directory: double-click a\n"
           "saved game to edit its eight soldiers. With a saved game it starts with that game\n"
           "loaded, with a directory on the file screen there. It needs a terminal of at\n"
           "least 80 x 50 cells and works best with a mouse and a UTF-8 locale; every action\n"
           "also has a key: Esc goes back a screen, F1 explains, F10 quits. On the editor\n"
           "screen the right button or '-' steps an item or a point back, Ctrl-U undoes and\n"
           "Ctrl-R redoes an edit, and a '*' after the file name marks unsaved edits.\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -V, --version    show the version and exit\n"
           "      --no-backup  save without keeping the old saved game as NAME~ beside it\n"
           "      --print      print the saved game FILE as a table, no terminal needed\n"
           "      --json       print it as one JSON object instead\n"
           "\n"
           "Exit status: 0 on success, 1 on a failure, 2 for a wrong command line.\n"
           "See 'man ironmarch-editor' for the keys and the JSON fields.\n";
}

std::string version_text() {
    return std::string(kProgram) + " " + IRONMARCH_VERSION +
           "\nCopyright (c) 2026 the Ironmarch Editor developers. MIT licence.\n";
}

}  // namespace ironmarch::cli
