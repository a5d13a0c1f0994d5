/*
 * Turns the command line into an Options value, or into a message on standard error and an empty
 * result. parse_options runs getopt_long over its own copy of the argument list, and take_option
 * notes in a Given what was found. Combinations and operands are judged only after that loop, by
 * edit_or_diff for --apply and --diff and by parse_options itself for the rest, so the order of
 * the options does not matter to these checks. Refusals go through usage_error. getopt_long keeps
 * its state in the globals optind, optopt and optarg, so two calls must not run at once.
 */
#include "cli/options.h"

#include <getopt.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "report/escape.h"

namespace ironmarch::cli {
namespace {

// Starting at 256 keeps these values above any character, so a long option cannot be taken for 'h'
// or 'V' in take_option, nor for a wrong short option in wrong_option.
enum LongOnly { kNoBackup = 256, kPrint, kJson, kColours, kApply, kDryRun, kDiff };

// Both spellings of the colours option share one value, so take_option needs one case for them;
// wrong_option finds the first row with that value and says '--colours' for either. The row of
// nulls ends the table for getopt_long.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"no-backup", no_argument, nullptr, kNoBackup},
    {"print", no_argument, nullptr, kPrint},
    {"json", no_argument, nullptr, kJson},
    {"colours", required_argument, nullptr, kColours},
    {"colors", required_argument, nullptr, kColours},
    {"apply", required_argument, nullptr, kApply},
    {"dry-run", no_argument, nullptr, kDryRun},
    {"diff", no_argument, nullptr, kDiff},
    {nullptr, 0, nullptr, 0},
};

// The command line is parsed before the locale is set: its bytes are shown as ASCII.
constexpr report::Charset kCharset = report::Charset::Ascii;

// Returns nullopt so that a caller can print and refuse in one return statement; take_option
// ignores the value and returns false instead. An empty message leaves just the hint line.
std::nullopt_t usage_error(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::fprintf(stderr, "Try '%s --help' for more information.\n", kProgram);
    return std::nullopt;
}

std::optional<Options::Colours> colours_named(const std::string& name) {
    if (name == "pc") return Options::Colours::Pc;
    if (name == "terminal") return Options::Colours::Terminal;
    if (name == "none") return Options::Colours::None;
    return std::nullopt;
}

// What getopt_long would have said of a wrong option, with the user's bytes escaped: nothing
// from the command line reaches standard error raw.
std::string wrong_option(const char* arg) {
    const std::string_view text = arg != nullptr ? arg : "";
    if (text.starts_with("--")) {
        // getopt_long leaves optopt at 0 when the name fits no row of the table, and at the row's
        // value when only the argument is at fault.
        if (optopt == 0)
            return "unrecognized option '" + report::escape_file_name(text, kCharset) + "'";
        // The name comes from the table, not from arg, which may be shortened or carry a value:
        // for --print=x optopt is kPrint, and the message reads "option '--print' doesn't allow an
        // argument".
        for (const option& o : kLongOptions)
            if (o.name != nullptr && o.val == optopt)
                return std::string("option '--") + o.name +
                       (o.has_arg == required_argument ? "' requires an argument"
                                                       : "' doesn't allow an argument");
    }
    // A "--" text can get here too. In a cluster such as -xh, optind has not moved past the
    // cluster when 'x' is refused, so arg is the element before it, perhaps --json. No row has the
    // value 'x', the loop finds nothing, and optopt still names the right character.
    const char c = static_cast<char>(optopt);
    return "invalid option -- '" + report::escape_file_name(std::string_view(&c, 1), kCharset) +
           "'";
}

// --apply and --diff: which of the two, their operands, and what may go with them. The
// operands themselves never reach a message: they may hold any bytes.
std::optional<Options> edit_or_diff(Options options, bool apply, bool diff, bool print,
                                    const std::vector<std::string>& operands) {
    if (apply && diff) return usage_error("--apply and --diff cannot be combined");
    if (print) return usage_error("--print cannot be combined with --apply or --diff");
    if (diff && (options.dry_run || options.no_backup))
        return usage_error("--dry-run and --no-backup go with --apply only");
    // The edits file is the argument of --apply itself and so is not counted here: --apply leaves
    // one operand, the saved game, while --diff takes both of its files as operands.
    const std::size_t wanted = apply ? 1 : 2;
    if (operands.size() < wanted) return usage_error("missing file operand");
    if (operands.size() > wanted) return usage_error("extra operand");
    options.path = operands[0];
    if (diff) options.other_path = operands[1];
    options.action = apply ? Options::Action::Apply : Options::Action::Diff;
    return options;
}

// The options as given, before the operands are checked against them.
struct Given {
    Options options;
    bool help = false;
    bool version = false;
    bool print = false;
    bool print_named = false;  // --print itself, not only implied by --json
    bool apply = false;
    bool diff = false;
};

// Takes one option getopt_long found; false after a message for a wrong one.
bool take_option(int c, const char* arg, Given& g) {
    switch (c) {
        case 'h':
            g.help = true;
            return true;
        case 'V':
            g.version = true;
            return true;
        case kNoBackup:
            g.options.no_backup = true;
            return true;
        case kPrint:
            g.print = g.print_named = true;
            return true;
        case kJson:
            // print_named stays false here, which is what lets --json go with --apply and --diff
            // while --print is refused there.
            g.print = g.options.json = true;
            return true;
        case kColours:
            // optarg cannot be null in this case, as the table marks the option required_argument
            // and getopt_long reports a missing one as '?'.
            if (const auto colours = colours_named(optarg)) {
                g.options.colours = *colours;
                return true;
            }
            usage_error("invalid argument '" + report::escape_file_name(optarg, kCharset) +
                        "' for '--colours'\nValid arguments are: pc, terminal, none");
            return false;
        case kApply:
            g.apply = true;
            g.options.edits_path = optarg;
            return true;
        case kDryRun:
            g.options.dry_run = true;
            return true;
        case kDiff:
            g.diff = true;
            return true;
        default:
            usage_error(wrong_option(arg));
            return false;
    }
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv) {
    // getopt_long names the program by argv[0] in its messages: the name it is known by, not
    // the path it was started by.
    std::vector<char*> args(argv, argv + argc);
    // A local copy, because getopt_long wants char* and kProgram is const; it must outlive the
    // loop, since args[0] points into it.
    std::string program = kProgram;
    // A program can be started with an argc of 0; without this line args[0] below would be out of
    // range.
    if (args.empty()) args.push_back(nullptr);
    args[0] = program.data();
    // The closing null that argv has by convention. It is not counted in what getopt_long is
    // given: for an argc of 3, args holds 4 entries and 3 is passed.
    args.push_back(nullptr);

    Given g;
    opterr = 0;  // its messages would show the arguments raw
    optind = 0;  // a full reset, so that parsing can run more than once
    int c;
    while ((c = getopt_long(static_cast<int>(args.size() - 1), args.data(), "hV", kLongOptions,
                            nullptr)) != -1) {
        // After a call optind is at least 1, so the index stays in range. The element matters only
        // to the message for a wrong option.
        if (!take_option(c, args[static_cast<std::size_t>(optind) - 1], g)) return std::nullopt;
    }
    Options& options = g.options;
    // getopt_long by default moves operands behind the options: "a.SAV --print" ends as program,
    // --print, a.SAV, null with optind at 2, which gives 4 - 1 - 2 = 1 operand.
    const int operands = static_cast<int>(args.size() - 1) - optind;
    // Tested before the combinations and operands, so --help --apply x --diff still shows the
    // help. A wrong option anywhere among those parsed has already returned from the loop. With
    // both flags set, help wins.
    if (g.help || g.version) {
        options.action = g.help ? Options::Action::Help : Options::Action::Version;
        return options;
    }
    if (g.apply || g.diff) {
        // The end is one short of args.end() to leave out the closing null, from which no
        // std::string can be built.
        return edit_or_diff(options, g.apply, g.diff, g.print_named,
                            std::vector<std::string>(args.begin() + optind, args.end() - 1));
    }
    if (options.dry_run) return usage_error("--dry-run goes with --apply only");
    // Only the second operand, the first one too many, is named in the message.
    if (operands > 1)
        return usage_error("extra operand '" +
                           report::escape_file_name(args[optind + 1], kCharset) + "'");
    if (operands == 1) options.path = args[optind];
    if (g.print) {
        // Printing needs a file, whereas the editor can start without one: then path stays empty
        // and action keeps its default, Edit.
        if (operands == 0) return usage_error("missing file operand");
        options.action = Options::Action::Print;
    }
    return options;
}

// Nothing ties this text to kLongOptions, so a new option has to be added in both places. The
// spelling --colors is accepted but not listed.
std::string help_text() {
    const std::string program = kProgram;
    std::string text =
        "Usage: " + program + " [--no-backup] [--colours=WHICH] [FILE | DIRECTORY]\n";
    text += "  or:  " + program + " --print [--json] FILE\n";
    text += "  or:  " + program + " --apply EDITS.json [--dry-run] [--no-backup] [--json] FILE\n";
    text += "  or:  " + program + " --diff [--json] A B\n";
    return text +
           "A full-screen editor for the saved games (*.SAV) of Ironmarch.\n"
           "\n"
           "Without FILE it shows the file screen in the current directory: double-click a\n"
           "saved game to edit its eight soldiers. With a saved game it starts with that game\n"
           "loaded, with a directory on the file screen there. Its screen is 80 x 50 cells: a\n"
           "smaller terminal, down to 40 x 12, shows the part around the focus. It works best\n"
           "with a mouse and a UTF-8 locale; every action also has a key: '?' shows the keys\n"
           "of the screen in view, Esc goes back a screen (from the file screen to the\n"
           "team's edits and their undo history), F1 explains, F10 quits. On the editor\n"
           "screen the right button or '-' steps an item or a point back, Ctrl-U undoes and\n"
           "Ctrl-R redoes an edit, and a '*' after the file name marks unsaved edits. The\n"
           "drive list offers the drives that DOSBox's configuration mounts (its [autoexec]\n"
           "mount lines) as \"C: ~/dos\".\n"
           "\n"
           "  -h, --help       show this help and exit\n"
           "  -V, --version    show the version and exit\n"
           "      --no-backup  save without keeping the old saved game as NAME~ beside it\n"
           "      --print      print the saved game FILE as a table, no terminal needed\n"
           "      --json       print it as one JSON object instead\n"
           "      --colours=WHICH\n"
           "                   pc: the PC's own colours, exactly where the terminal has\n"
           "                   256 or 24-bit colours, as TERM or the terminal itself tells\n"
           "                   (XTERM_VERSION, VTE_VERSION, ...) (the default); terminal:\n"
           "                   the terminal's 16 colours as its theme draws them; none: no\n"
           "                   colours, attributes only (the default when NO_COLOR is set)\n"
           "      --apply=EDITS.json  apply the edits (the shape --json prints, any part left\n"
           "                   out; - reads standard input) to FILE and save it; print\n"
           "                   what changed\n"
           "      --dry-run    with --apply: print what would change, write nothing\n"
           "      --diff       compare the saved games A and B soldier by soldier\n"
           "\n"
           "Exit status: 0 on success, 1 on a failure, 2 for a wrong command line;\n"
           "--diff: 0 when A and B are equal, 1 when they differ, 2 for trouble.\n"
           "See 'man ironmarch-editor' for the keys and the JSON fields.\n";
}

std::string version_text() {
    // Starting from a std::string makes each + join text; two plain literals or pointers cannot be
    // added.
    return std::string(kProgram) + " " + IRONMARCH_VERSION +
           "\nCopyright (c) 2026 the Ironmarch Editor developers. MIT licence.\n";
}

}  // namespace ironmarch::cli
