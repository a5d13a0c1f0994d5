// What moving the view costs in a terminal smaller than the 80 x 50 screen: the bytes sent to
// the terminal and the read and write calls of the editor for one turn of the wheel, a Tab that
// carries the view with the focus, and a turn sideways, beside a click on a file in 80 x 50.
// Runs the built binary in a pseudo-terminal read by libvterm; the calls come from
// /proc/PID/io (syscr, syscw), so no tracer is needed.
//
//   measure_viewport [--editor PATH] [--repeat N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "demo_saves.h"
#include "measure_support.h"
#include "pty_terminal.h"
#include "savegen.h"
#include "support/temp_tree.h"

using namespace ironmarch;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

struct Cost {
    long reads = 0;
    long writes = 0;
    long bytes = 0;
};

// The cost of one action: what the editor read, wrote and sent until it was quiet again.
Cost cost_of(e2e::PtyTerminal& t, const std::function<void()>& act) {
    bench::settle(t, milliseconds(600));  // nothing pending, no double click with the last press
    const bench::Calls before = bench::calls_of(t.pid());
    t.mark();
    act();
    t.wait_until([&] { return t.bytes_since_mark() > 0; }, milliseconds(2000));
    bench::settle(t, milliseconds(60));
    const bench::Calls after = bench::calls_of(t.pid());
    return {after.reads - before.reads, after.writes - before.writes,
            static_cast<long>(t.bytes_since_mark())};
}

long median(std::vector<long> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Measure {
    const char* what;
    int cols, rows;
    // Each call does the action once more; i counts from 0 (so it can alternate directions).
    std::function<void(e2e::PtyTerminal&, int)> act;
};

std::string sgr(int button, int col, int row) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
           std::to_string(row + 1) + "M";
}

}  // namespace

int main(int argc, char** argv) {
    std::string editor = IRONMARCH_EDITOR;
    int repeat = 9;
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string a = argv[k];
        if (a == "--editor") editor = argv[k + 1];
        if (a == "--repeat") repeat = std::stoi(argv[k + 1]);
    }
    testing::TempTree dir;
    for (const auto& save : savegen::demo_saves())
        savegen::write_file(dir.path() / save.file_name, save.bytes);

    const Measure measures[] = {
        // Over the help text, alternately down and up: the view moves three rows.
        {"one turn of the wheel, 80 x 24", 80, 24,
         [](e2e::PtyTerminal& t, int i) { t.send(sgr(i % 2 ? 64 : 65, 30, 10)); }},
        // SAVE (screen rows 42 to 46) and QUIT (rows 0 to 4) in turn: the view jumps 24 rows.
        {"a Tab that carries the view, 80 x 24", 80, 24,
         [](e2e::PtyTerminal& t, int i) { t.send(i % 2 ? "\x1b[Z" : "\t"); }},
        // The wheel with Shift: six columns sideways.
        {"one turn sideways, 60 x 24", 60, 24,
         [](e2e::PtyTerminal& t, int i) { t.send(sgr(i % 2 ? 68 : 69, 30, 10)); }},
        // For comparison: a click on a file, which only changes the file list and the name.
        {"a click on a file, 80 x 50 (no view)", 80, 50,
         [](e2e::PtyTerminal& t, int i) { t.click(3, 28 + i % 2); }},
    };
    std::printf("%-40s %8s %6s %7s\n", "action (median)", "bytes", "reads", "writes");
    for (const Measure& m : measures) {
        e2e::PtyTerminal t;
        e2e::StartOptions options;
        options.cols = m.cols;
        options.rows = m.rows;
        options.working_directory = dir.path();
        t.start({editor}, options);
        if (!t.wait_until([&] { return t.find_text("DEMO.SAV").has_value(); },
                          milliseconds(10000))) {
            std::fprintf(stderr, "%s: no first frame\n%s\n", m.what, t.screen_dump().c_str());
            return 1;
        }
        std::vector<long> bytes, reads, writes;
        for (int i = 0; i < repeat; ++i) {
            const Cost c = cost_of(t, [&] { m.act(t, i); });
            bytes.push_back(c.bytes);
            reads.push_back(c.reads);
            writes.push_back(c.writes);
        }
        std::printf("%-40s %8ld %6ld %7ld\n", m.what, median(bytes), median(reads), median(writes));
        t.send_signal(15);
        t.wait_exit();
    }
    return 0;
}
