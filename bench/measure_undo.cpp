// The cost of the step back and of undo and redo in a real terminal: the built editor in a
// pseudo-terminal, DEMO.SAV loaded. Gives the CPU time of N keys that move the focus (a frame
// without an edit), of N clicks on an item button, of N right clicks on it and of N undos
// and N redos of those edits, and the read and write calls each of them takes (one read of the
// input, one write of the frame is the aim).
//
//   measure_undo [--editor PATH] [--count N]
//
// CPU time comes from /proc/PID/schedstat, the calls from /proc/PID/io, so no tracer runs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "demo_saves.h"
#include "measure_support.h"
#include "pty_terminal.h"
#include "savegen.h"
#include "support/temp_tree.h"

using namespace ironmarch;
using std::chrono::milliseconds;

namespace {

struct Usage {
    double cpu_ms = 0;
    long reads = 0;
    long writes = 0;
};

Usage usage_of(pid_t pid) {
    const bench::Calls calls = bench::calls_of(pid);
    return {bench::cpu_ms_of(pid), calls.reads, calls.writes};
}

// Reads the program's output until it has been quiet for a while.
void settle(e2e::PtyTerminal& t) {
    bench::settle(t, milliseconds(40));
}

// Sends the input of one action at a time, the next once the program has read the last and
// written its frame, and gives what the count of them cost.
Usage measure(e2e::PtyTerminal& t, int count, const std::function<std::string(int)>& input) {
    settle(t);
    const Usage before = usage_of(t.pid());
    for (int k = 0; k < count; ++k) {
        const long reads = usage_of(t.pid()).reads;
        const std::size_t bytes = t.total_bytes();
        t.send(input(k));
        t.wait_until([&] { return usage_of(t.pid()).reads > reads && t.total_bytes() > bytes; },
                     milliseconds(1000));
    }
    settle(t);
    const Usage after = usage_of(t.pid());
    return {after.cpu_ms - before.cpu_ms, after.reads - before.reads, after.writes - before.writes};
}

std::string sgr(int button, int col, int row, bool press) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
           std::to_string(row + 1) + (press ? "M" : "m");
}

}  // namespace

int main(int argc, char** argv) {
    std::string editor = IRONMARCH_EDITOR;
    int count = 1000;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--editor" && k + 1 < argc)
            editor = argv[++k];
        else if (a == "--count" && k + 1 < argc)
            count = std::stoi(argv[++k]);
        else {
            std::fprintf(stderr, "usage: measure_undo [--editor PATH] [--count N]\n");
            return 2;
        }
    }
    testing::TempTree dir;
    const savegen::DemoSave demo = savegen::demo_save();
    savegen::write_file(dir.path() / demo.file_name, demo.bytes);

    e2e::PtyTerminal t;
    e2e::StartOptions so;
    so.working_directory = dir.path();
    t.start({editor}, so);
    if (!t.wait_until([&] { return t.text_at_utf8(1, 28, 8) == "DEMO.SAV"; },
                      milliseconds(10000))) {
        std::fprintf(stderr, "no file screen\n%s\n", t.screen_dump().c_str());
        return 1;
    }
    t.double_click(2, 28);
    if (!t.wait_until([&] { return t.text_at_utf8(24, 0, 4) == "Day:"; }, milliseconds(10000))) {
        std::fprintf(stderr, "no editor screen\n%s\n", t.screen_dump().c_str());
        return 1;
    }
    // Soldier 0's left hand, clicked and right-clicked a second apart in the editor's clock
    // (the terminal sends them as they come; a button has no double click).
    const int col = 3, row = 3;
    // The focus moved by Tab and back by Shift+Tab: a key that redraws without an edit.
    const Usage keys =
        measure(t, count, [](int k) { return std::string(k % 2 ? "\x1b[Z" : "\t"); });
    const Usage clicks =
        measure(t, count, [&](int) { return sgr(0, col, row, true) + sgr(0, col, row, false); });
    const Usage right =
        measure(t, count, [&](int) { return sgr(2, col, row, true) + sgr(2, col, row, false); });
    const Usage undos = measure(t, count, [](int) { return std::string("\x15"); });
    const Usage redos = measure(t, count, [](int) { return std::string("\x12"); });
    const auto line = [&](const char* what, const Usage& u) {
        std::printf("%-12s %5d: CPU %8.2f ms (%6.1f us each), %.2f reads and %.2f writes each\n",
                    what, count, u.cpu_ms, 1000 * u.cpu_ms / count, double(u.reads) / count,
                    double(u.writes) / count);
    };
    line("keys", keys);
    line("clicks", clicks);
    line("right clicks", right);
    line("undos", undos);
    line("redos", redos);
    std::printf(
        "CPU ratio clicks / keys: %.2f, right clicks / clicks: %.2f, undos / clicks: %.2f, "
        "redos / clicks: %.2f\n",
        clicks.cpu_ms / keys.cpu_ms, right.cpu_ms / clicks.cpu_ms, undos.cpu_ms / clicks.cpu_ms,
        redos.cpu_ms / clicks.cpu_ms);
    t.send("\x1b[21~");
    return 0;
}
