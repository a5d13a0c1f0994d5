// The bytes the editor sends in each colour mode: its first complete frame (with the set-up
// of the terminal's modes before it) and one click on an item button of a loaded team. Runs
// the built binary (or the one named as the first argument) in a pseudo-terminal read by
// libvterm. With DUMP set in the environment it prints the click's bytes too. A mode the
// editor refuses (an option an older build lacks) is reported and skipped.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_saves.h"
#include "pty_terminal.h"
#include "savegen.h"
#include "support/temp_tree.h"

using namespace ironmarch;
using Clock = std::chrono::steady_clock;

namespace {

struct Mode {
    const char* name;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    std::vector<std::string> args;
};

// Reads everything the editor writes for a while: one pump returns after one read.
void settle(e2e::PtyTerminal& term, std::chrono::milliseconds time) {
    const auto until = Clock::now() + time;
    while (Clock::now() < until)
        term.pump(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
}

bool measure(const std::string& editor, const testing::TempTree& dir, const Mode& mode) {
    e2e::PtyTerminal term;
    e2e::StartOptions options;
    options.working_directory = dir.path();
    options.env = mode.env;
    std::vector<std::string> command = {editor};
    command.insert(command.end(), mode.args.begin(), mode.args.end());
    term.start(command, options);
    const bool ok = term.wait_until([&] {
        return term.text_at_utf8(21, 48, 8) == "  no war" &&
               term.text_at_utf8(1, 28, 8) == "DEMO.SAV";
    });
    if (!ok) {
        std::fprintf(stderr, "%s: no complete frame\n", mode.name);
        return false;
    }
    settle(term, std::chrono::milliseconds(200));
    const std::size_t first_frame = term.total_bytes();
    term.double_click(3, 28);
    term.wait_until([&] { return term.text_at_utf8(1, 49, 5) == "[----"; });
    settle(term, std::chrono::milliseconds(600));  // no double click with the next
    term.mark();
    term.click(3, 3);
    settle(term, std::chrono::milliseconds(200));
    if (std::getenv("DUMP")) {
        for (unsigned char ch : std::string(term.output_since_mark()))
            std::printf(ch < 32 ? "\\x%02x" : "%c", ch);
        std::printf("\n");
    }
    std::printf("%-40s first frame %6zu bytes, item click %4zu bytes\n", mode.name, first_frame,
                term.bytes_since_mark());
    term.send_signal(15);
    term.wait_exit();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string editor = argc > 1 ? argv[1] : IRONMARCH_EDITOR;
    testing::TempTree dir;
    for (const auto& save : savegen::demo_saves())
        savegen::write_file(dir.path() / save.file_name, save.bytes);
    const Mode modes[] = {
        {"xterm-256color, COLORTERM=truecolor", {{"COLORTERM", "truecolor"}}, {}},
        {"xterm-256color (256 colours)", {}, {}},
        {"xterm-256color --colours=terminal (16)", {}, {"--colours=terminal"}},
        {"xterm (8 colours)", {{"TERM", "xterm"}}, {}},
        {"xterm-256color NO_COLOR=1", {{"NO_COLOR", "1"}}, {}},
        {"tmux-256color (256, no bce, no ech)", {{"TERM", "tmux-256color"}}, {}},
        {"tmux-256color, COLORTERM=truecolor",
         {{"TERM", "tmux-256color"}, {"COLORTERM", "truecolor"}},
         {}},
        {"vt100", {{"TERM", "vt100"}}, {}},
    };
    int failed = 0;
    for (const Mode& mode : modes)
        if (!measure(editor, dir, mode)) ++failed;
    return failed == 0 ? 0 : 1;
}
