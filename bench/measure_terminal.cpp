// What the user meets in a real terminal: the time from starting the editor to the first
// complete frame, and the bytes sent to the terminal for one click on a file, for loading
// a team and for each kind of edit on the editor screen. Runs the built binary in a
// pseudo-terminal read by libvterm.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "demo_saves.h"
#include "pty_terminal.h"
#include "savegen.h"
#include "support/temp_tree.h"

using namespace ironmarch;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::stoi(argv[1]) : 20;
    testing::TempTree dir;
    for (const auto& save : savegen::demo_saves())
        savegen::write_file(dir.path() / save.file_name, save.bytes);

    double total_ms = 0, best_ms = 1e9;
    std::size_t first_frame_bytes = 0, click_bytes = 0, load_bytes = 0;
    std::vector<std::pair<std::string, std::size_t>> edit_bytes;
    for (int run = 0; run < runs; ++run) {
        e2e::PtyTerminal term;
        e2e::StartOptions options;
        options.working_directory = dir.path();
        auto start = Clock::now();
        term.start({IRONMARCH_EDITOR}, options);
        // The last line of the help text and the file list make the frame complete.
        bool ok = term.wait_until([&] {
            return term.text_at_utf8(21, 48, 8) == "  no war" &&
                   term.text_at_utf8(1, 28, 8) == "DEMO.SAV";
        });
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!ok) {
            std::fprintf(stderr, "no complete frame:\n%s\n", term.screen_dump().c_str());
            return 1;
        }
        total_ms += ms;
        best_ms = std::min(best_ms, ms);
        first_frame_bytes = term.total_bytes();
        // Reads everything the editor writes for a while: one pump returns after one read.
        auto settle = [&](std::chrono::milliseconds time) {
            const auto until = Clock::now() + time;
            while (Clock::now() < until)
                term.pump(
                    std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()));
        };
        if (run == 0) {
            term.mark();
            term.click(3, 28);
            term.wait_until([&] { return term.text_at_utf8(2, 48, 8) == "DEMO.SAV"; });
            settle(std::chrono::milliseconds(600));
            click_bytes = term.bytes_since_mark();
            term.mark();
            term.double_click(3, 28);
            term.wait_until([&] { return term.text_at_utf8(1, 49, 5) == "[----"; });
            settle(std::chrono::milliseconds(200));
            load_bytes = term.bytes_since_mark();
            // Edits on DEMO.SAV's first two soldiers; each settles before the next.
            const std::pair<const char*, std::function<void()>> edits[] = {
                {"item button click", [&] { term.click(3, 3); }},
                {"digit key on the focused item button", [&] { term.send("1"); }},
                {"vest click (five pocket colours)", [&] { term.click(41, 3); }},
                {"point label click", [&] { term.click(71, 5); }},
                {"point label double click", [&] { term.double_click(57, 5); }},
                {"\"Name:\" click (nine points)", [&] { term.click(2, 5); }},
                {"camouflage click", [&] { term.click(32, 3); }},
                {"cash label click", [&] { term.click(35, 49); }},
                {"\"S\" click", [&] { term.click(78, 8); }},
                {"\"C\" click (a whole soldier copied)", [&] { term.click(78, 5); }},
            };
            for (const auto& [what, edit] : edits) {
                settle(std::chrono::milliseconds(600));  // no double click with the last
                term.mark();
                edit();
                settle(std::chrono::milliseconds(200));
                edit_bytes.emplace_back(what, term.bytes_since_mark());
            }
        }
        term.send_signal(15);
        term.wait_exit();
    }
    std::printf("start to first complete frame: mean %.1f ms, best %.1f ms over %d runs\n",
                total_ms / runs, best_ms, runs);
    std::printf("bytes of the first frame: %zu\n", first_frame_bytes);
    std::printf("bytes for one click on a file: %zu\n", click_bytes);
    std::printf("bytes for loading a team (file screen to editor screen): %zu\n", load_bytes);
    for (const auto& [what, bytes] : edit_bytes)
        std::printf("bytes for %s: %zu\n", what.c_str(), bytes);
    return 0;
}
