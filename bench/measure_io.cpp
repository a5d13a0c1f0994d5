// System calls, wake-ups, CPU time, start-up time and peak memory of the editor in a
// pseudo-terminal, side by side with `vim -u NONE` and hexedit when they are installed.
//
// Counts come from /proc/PID/io (syscr: read calls, syscw: write calls), wake-ups from
// voluntary_ctxt_switches in /proc/PID/status, CPU time from /proc/PID/schedstat, so no
// tracer is needed.
//
//   measure_io [--editor [NAME=]PATH]... [--runs N] [--idle SECONDS] [--clicks N]
//              [--large-dir FILES] [--start-only]
// --start-only times only the start to the first frame, the runs of the subjects taking
// turns so that a drift of the machine's speed meets them alike, beside a floor (start_floor:
// raw mode and the editor's own first frame, nothing else), and gives each one's peak
// and proportional memory at its first frame and, where strace is installed, the system calls
// it made up to the first frame's write. --editor may be given more than once (builds side
// by side, say the last release's and this one's), each shown by its NAME.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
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

struct Options {
    std::string editor = IRONMARCH_EDITOR;
    std::string editor_name = "ironmarch-editor";
    // More editors to time beside the first, as (name, path).
    std::vector<std::pair<std::string, std::string>> more_editors;
    int runs = 15;
    int idle_seconds = 10;
    int clicks = 1000;
    int large_dir = 100000;
};

using bench::cpu_ms_of;
using bench::installed;
using bench::median;
using bench::peak_kb_of;
using Io = bench::Calls;

Io io_of(pid_t pid) {
    return bench::calls_of(pid);
}

long wakeups_of(pid_t pid) {
    return bench::proc_field(pid, "status", "voluntary_ctxt_switches");
}

// The proportional set size: private pages whole, shared ones divided among their users.
long pss_kb_of(pid_t pid) {
    return bench::proc_field(pid, "smaps_rollup", "Pss");
}

// Reads the program's output until it has been quiet for `quiet` (at most 2 seconds).
void settle(e2e::PtyTerminal& t, milliseconds quiet = milliseconds(40)) {
    bench::settle(t, quiet);
}

// One program to measure: how to start it, when its first frame is whole, and what a key
// and a click are for it.
struct Subject {
    std::string name;
    std::vector<std::string> argv;
    std::filesystem::path dir;
    std::function<bool(const e2e::PtyTerminal&)> ready;
    std::string key;                    // bytes of one key that changes the screen
    std::vector<e2e::Position> clicks;  // where clicks change the screen; empty: no mouse
    // Makes the program ready for the 1,000 clicks (or keys) and gives their bytes.
    std::function<std::string(e2e::PtyTerminal&, int)> repeat;
};

struct Figures {
    double start_ms = 0;
    long first_frame_writes = 0;
    std::size_t first_frame_bytes = 0;
    Io key{};
    Io click{};
    bool has_click = false;
    long idle_wakeups = 0;
    double repeat_cpu_ms = 0;
    double repeat_reads = 0, repeat_writes = 0;
    long peak_kb = 0;
};

struct StartFigures {
    double ms = 0;
    double cpu_ms = 0;  // the time on a processor, which a busy machine does not stretch
    long peak_kb = 0;
    long pss_kb = 0;
};

// The time from starting the program to its first whole frame, and its memory then; nullopt
// when no frame came.
std::optional<StartFigures> start_time(const Subject& s) {
    e2e::PtyTerminal t;
    e2e::StartOptions so;
    so.working_directory = s.dir;
    const auto start = Clock::now();
    t.start(s.argv, so);
    if (!t.wait_until([&] { return s.ready(t); }, milliseconds(10000))) return std::nullopt;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return StartFigures{ms, cpu_ms_of(t.pid()), peak_kb_of(t.pid()), pss_kb_of(t.pid())};
}

// The system calls the program makes up to and with the write of its first frame, counted
// by strace; -1 without strace.
long calls_to_first_frame(const Subject& s) {
    if (!installed("strace")) return -1;
    testing::TempTree scratch;
    const std::string log = scratch.path("calls");
    std::vector<std::string> argv = {"strace", "-qq", "-o", log};
    argv.insert(argv.end(), s.argv.begin(), s.argv.end());
    {
        e2e::PtyTerminal t;
        e2e::StartOptions so;
        so.working_directory = s.dir;
        t.start(argv, so);
        if (!t.wait_until([&] { return s.ready(t); }, milliseconds(10000))) return -1;
        settle(t);
    }
    std::ifstream in(log);
    std::string line;
    long calls = 0;
    while (std::getline(in, line)) {
        ++calls;
        if (line.rfind("write(1,", 0) == 0) return calls;
    }
    return -1;
}

// The bytes of the program's first frame, all it writes until it is quiet; nullopt when no
// frame came, or when it holds a byte that cannot be passed as an argument.
std::optional<std::string> first_frame(const Subject& s) {
    e2e::PtyTerminal t;
    e2e::StartOptions so;
    so.working_directory = s.dir;
    t.start(s.argv, so);
    if (!t.wait_until([&] { return s.ready(t); }, milliseconds(10000))) return std::nullopt;
    settle(t);
    if (t.output().find('\0') != std::string::npos) return std::nullopt;
    return t.output();
}

void start_only(const std::vector<Subject>& subjects, const Options& o) {
    std::vector<std::vector<double>> times(subjects.size()), cpu(subjects.size()),
        peaks(subjects.size()), pss(subjects.size());
    for (int run = 0; run < o.runs; ++run)
        for (std::size_t k = 0; k < subjects.size(); ++k)
            if (auto f = start_time(subjects[k])) {
                times[k].push_back(f->ms);
                cpu[k].push_back(f->cpu_ms);
                peaks[k].push_back(static_cast<double>(f->peak_kb));
                pss[k].push_back(static_cast<double>(f->pss_kb));
            }
    const auto index_of = [&](const std::string& name) {
        for (std::size_t k = 0; k < subjects.size(); ++k)
            if (subjects[k].name == name) return k;
        return subjects.size();
    };
    const std::size_t hex = index_of("hexedit"), floor = index_of("floor");
    std::printf("%-22s %9s %8s %6s %7s %8s %6s %9s %8s %8s %7s %6s\n", "program", "start ms",
                "/hexedit", "/floor", "cpu ms", "/hexedit", "/floor", "VmHWM kB", "/hexedit",
                "Pss kB", "/hexedit", "calls");
    for (std::size_t k = 0; k < subjects.size(); ++k) {
        const auto ratio = [&](const std::vector<std::vector<double>>& v, std::size_t to) {
            return to < subjects.size() ? median(v[k]) / median(v[to]) : 0.0;
        };
        std::printf("%-22s %9.2f %8.2f %6.2f %7.2f %8.2f %6.2f %9.0f %8.2f %8.0f %7.2f %6ld\n",
                    subjects[k].name.c_str(), median(times[k]), ratio(times, hex),
                    ratio(times, floor), median(cpu[k]), ratio(cpu, hex), ratio(cpu, floor),
                    median(peaks[k]), ratio(peaks, hex), median(pss[k]), ratio(pss, hex),
                    calls_to_first_frame(subjects[k]));
    }
    std::printf("(medians of %d interleaved runs; processor time and memory at the first frame)\n",
                o.runs);
}

std::optional<Figures> measure(const Subject& s, const Options& o) {
    Figures f;
    std::vector<double> starts;
    for (int run = 0; run < o.runs; ++run) {
        e2e::PtyTerminal t;
        e2e::StartOptions so;
        so.working_directory = s.dir;
        const auto start = Clock::now();
        t.start(s.argv, so);
        if (!t.wait_until([&] { return s.ready(t); }, milliseconds(10000))) {
            std::fprintf(stderr, "%s: no first frame\n%s\n", s.name.c_str(),
                         t.screen_dump().c_str());
            return std::nullopt;
        }
        starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (run + 1 < o.runs) continue;

        // The last run: everything else.
        settle(t);
        f.first_frame_writes = io_of(t.pid()).writes;
        f.first_frame_bytes = t.total_bytes();
        const auto around = [&](const std::function<void()>& act) {
            settle(t, milliseconds(600));  // nothing pending, no double click with the last
            const Io before = io_of(t.pid());
            t.mark();
            act();
            t.wait_until([&] { return t.bytes_since_mark() > 0; }, milliseconds(2000));
            settle(t);
            const Io after = io_of(t.pid());
            return Io{after.reads - before.reads, after.writes - before.writes};
        };
        f.key = around([&] { t.send(s.key); });
        if (!s.clicks.empty()) {
            // The median of a few clicks on different places.
            std::vector<double> reads, writes;
            for (std::size_t k = 0; k < 3 * s.clicks.size(); ++k) {
                const e2e::Position p = s.clicks[k % s.clicks.size()];
                const Io c = around([&] { t.click(p.col, p.row); });
                reads.push_back(c.reads);
                writes.push_back(c.writes);
            }
            f.click = {static_cast<long>(median(reads)), static_cast<long>(median(writes))};
            f.has_click = true;
        }
        settle(t, milliseconds(200));
        const long w0 = wakeups_of(t.pid());
        std::this_thread::sleep_for(std::chrono::seconds(o.idle_seconds));
        f.idle_wakeups = wakeups_of(t.pid()) - w0;

        const std::string bytes = s.repeat(t, 0);
        settle(t, milliseconds(200));
        const double cpu0 = cpu_ms_of(t.pid());
        const Io io0 = io_of(t.pid());
        for (int k = 0; k < o.clicks; ++k) {
            // One at a time: the next once the program has read this one.
            const long reads = io_of(t.pid()).reads;
            t.send(s.repeat(t, k + 1));
            t.wait_until([&] { return io_of(t.pid()).reads > reads; }, milliseconds(1000));
        }
        settle(t);
        const Io io1 = io_of(t.pid());
        f.repeat_cpu_ms = cpu_ms_of(t.pid()) - cpu0;
        f.repeat_reads = double(io1.reads - io0.reads) / o.clicks;
        f.repeat_writes = double(io1.writes - io0.writes) / o.clicks;
        f.peak_kb = peak_kb_of(t.pid());
        (void)bytes;
    }
    f.start_ms = median(starts);
    return f;
}

void large_directory(const Options& o) {
    testing::TempTree dir;
    for (int k = 0; k < o.large_dir; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "F%06d.SAV", k);
        std::ofstream(dir.path() / name);
    }
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        e2e::PtyTerminal t;
        e2e::StartOptions so;
        so.working_directory = dir.path();
        const auto start = Clock::now();
        t.start({o.editor}, so);
        if (!t.wait_until([&] { return t.text_at_utf8(1, 28, 11) == "F000000.SAV"; },
                          milliseconds(30000))) {
            std::fprintf(stderr, "large directory: no file list\n%s\n", t.screen_dump().c_str());
            return;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("%d-file directory: first frame with the file list %.1f ms (median of 5)\n",
                o.large_dir, median(times));
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool large = false;
    bool only_start = false;
    bool given_editor = false;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        const auto next = [&] { return k + 1 < argc ? std::string(argv[++k]) : std::string(); };
        if (a == "--editor") {
            std::string e = next();
            const std::size_t eq = e.find('=');
            std::string name = eq == std::string::npos ? e : e.substr(0, eq);
            std::string path = eq == std::string::npos ? e : e.substr(eq + 1);
            if (!given_editor)
                o.editor = path, o.editor_name = name;
            else
                o.more_editors.emplace_back(name, path);
            given_editor = true;
        } else if (a == "--runs")
            o.runs = std::stoi(next());
        else if (a == "--idle")
            o.idle_seconds = std::stoi(next());
        else if (a == "--clicks")
            o.clicks = std::stoi(next());
        else if (a == "--large-dir")
            large = true, o.large_dir = std::stoi(next());
        else if (a == "--start-only")
            only_start = true;
        else {
            std::fprintf(stderr,
                         "usage: measure_io [--editor [NAME=]PATH]... [--runs N] "
                         "[--idle SECONDS] [--clicks N] [--large-dir FILES] [--start-only]\n");
            return 2;
        }
    }
    if (large) {
        large_directory(o);
        return 0;
    }

    testing::TempTree dir;
    for (const auto& save : savegen::demo_saves())
        savegen::write_file(dir.path() / save.file_name, save.bytes);
    {
        std::ofstream lines(dir.path() / "lines.txt");
        for (int k = 1; k <= 200; ++k) lines << "line " << k << "\n";
    }

    std::vector<Subject> subjects;
    subjects.push_back({"ironmarch-editor",
                        {o.editor},
                        dir.path(),
                        [](const e2e::PtyTerminal& t) {
                            return t.text_at_utf8(21, 48, 8) == "  no war" &&
                                   t.text_at_utf8(1, 28, 8) == "DEMO.SAV";
                        },
                        "\t",
                        {{3, 28}, {3, 29}, {3, 30}},
                        [](e2e::PtyTerminal& t, int k) -> std::string {
                            if (k == 0) {
                                // DEMO.SAV loaded; then soldier 0's left hand steps on every click.
                                t.double_click(3, 28);
                                t.wait_until([&] { return t.text_at_utf8(1, 49, 5) == "[----"; });
                                return "";
                            }
                            return e2e::sgr_mouse(e2e::MouseButton::kLeft, 3, 3, true) +
                                   e2e::sgr_mouse(e2e::MouseButton::kLeft, 3, 3, false);
                        }});
    if (installed("vim"))
        subjects.push_back(
            {"vim -u NONE",
             {"vim", "-u", "NONE", "-N", "-n", "-c", "set mouse=a", "lines.txt"},
             dir.path(),
             [](const e2e::PtyTerminal& t) {
                 return t.text_at_utf8(0, 0, 6) == "line 1" && t.contains("200L");
             },
             "j",
             {{3, 10}, {3, 20}, {3, 30}},
             [](e2e::PtyTerminal&, int k) -> std::string { return k % 2 ? "j" : "k"; }});
    if (installed("hexedit"))
        subjects.push_back(
            {"hexedit",
             {"hexedit", "lines.txt"},
             dir.path(),
             [](const e2e::PtyTerminal& t) {
                 return t.text_at_utf8(0, 0, 8) == "00000000" && t.contains("lines.txt");
             },
             "\x1b[C",
             {},
             [](e2e::PtyTerminal&, int k) -> std::string { return k % 2 ? "\x1b[C" : "\x1b[D"; }});

    if (only_start) {
        std::vector<Subject> list = {subjects.front()};
        list.front().name = o.editor_name;
        for (const auto& [name, path] : o.more_editors) {
            list.push_back(subjects.front());
            list.back().name = name;
            list.back().argv = {path};
        }
        if (auto frame = first_frame(subjects.front())) {
            list.push_back(subjects.front());
            list.back().name = "floor";
            list.back().argv = {IRONMARCH_FLOOR, *frame};
        }
        if (subjects.back().name == "hexedit") list.push_back(subjects.back());
        start_only(list, o);
        return 0;
    }
    std::vector<std::pair<std::string, Figures>> results;
    for (const Subject& s : subjects) {
        std::fprintf(stderr, "measuring %s...\n", s.name.c_str());
        if (auto f = measure(s, o)) results.emplace_back(s.name, *f);
    }
    std::printf("%-18s %9s %7s %8s %10s %11s %7s %14s %12s %9s\n", "program", "start ms", "writes",
                "bytes", "key r/w", "click r/w", "idle wk", "1000x cpu ms", "per r/w", "VmHWM kB");
    for (const auto& [name, f] : results) {
        const std::string key = std::to_string(f.key.reads) + "/" + std::to_string(f.key.writes);
        const std::string click =
            f.has_click ? std::to_string(f.click.reads) + "/" + std::to_string(f.click.writes)
                        : "-";
        char per[32];
        std::snprintf(per, sizeof per, "%.2f/%.2f", f.repeat_reads, f.repeat_writes);
        std::printf("%-18s %9.2f %7ld %8zu %10s %11s %7ld %14.1f %12s %9ld\n", name.c_str(),
                    f.start_ms, f.first_frame_writes, f.first_frame_bytes, key.c_str(),
                    click.c_str(), f.idle_wakeups, f.repeat_cpu_ms, per, f.peak_kb);
    }
    const auto find = [&](const std::string& name) -> const Figures* {
        for (const auto& [n, f] : results)
            if (n == name) return &f;
        return nullptr;
    };
    const Figures* editor = find("ironmarch-editor");
    if (const Figures* hex = find("hexedit"); editor && hex)
        std::printf("start-up ratio editor / hexedit (medians of %d): %.2f\n", o.runs,
                    editor->start_ms / hex->start_ms);
    if (const Figures* vim = find("vim -u NONE"); editor && vim)
        std::printf("CPU ratio editor's %d clicks / vim's %d keys: %.2f\n", o.clicks, o.clicks,
                    editor->repeat_cpu_ms / vim->repeat_cpu_ms);
    return 0;
}
