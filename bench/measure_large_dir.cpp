// The time to the first frame and the peak memory of the editor started in a large directory,
// beside Midnight Commander (mc) when it is installed, for directories of growing size: one
// where every entry is a saved game, and one of other files with 14 saved games among them.
// Several builds of the editor can be measured side by side; the runs of all subjects take
// turns, so that a drift of the machine's speed meets them alike.
//
//   measure_large_dir [--editor [NAME=]PATH]... [--sizes N,N,...] [--runs N] [--keep DIR]
//
// The directories are made under --keep DIR and kept there for the next run (making a
// million files takes a while), or in a temporary directory removed afterwards.
#include <fcntl.h>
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
#include <vector>

#include "measure_support.h"
#include "pty_terminal.h"
#include "support/temp_tree.h"

using namespace ironmarch;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
namespace fs = std::filesystem;

namespace {

struct Subject {
    std::string name;
    std::vector<std::string> argv;
    std::function<bool(const e2e::PtyTerminal&)> ready;
};

struct Sample {
    double ms = 0;
    double cpu_ms = 0;  // the time on a processor, which a busy machine does not stretch
    long peak_kb = 0;
};

// Makes count empty files F0000000.EXT, F0000001.EXT ... in dir.
void make_files(const fs::path& dir, int count, const char* ext) {
    fs::create_directories(dir);
    for (int k = 0; k < count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "F%07d.%s", k, ext);
        const int fd = ::open((dir / name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
}

// The directory of a kind and size under root, made unless a finished one is there.
fs::path directory(const fs::path& root, const std::string& kind, int size) {
    const fs::path dir = root / (kind + "-" + std::to_string(size));
    const fs::path done = root / (kind + "-" + std::to_string(size) + ".done");
    if (fs::exists(done)) return dir;
    std::fprintf(stderr, "making %s...\n", dir.c_str());
    if (kind == "saves") {
        make_files(dir, size, "SAV");
    } else {
        make_files(dir, size, "DAT");
        make_files(dir, 14, "SAV");
    }
    std::ofstream{done};
    return dir;
}

std::optional<Sample> run(const Subject& s, const fs::path& dir, const fs::path& home) {
    e2e::PtyTerminal t;
    e2e::StartOptions so;
    so.working_directory = dir;
    so.env = {{"HOME", home.string()}};
    const auto start = Clock::now();
    t.start(s.argv, so);
    if (!t.wait_until([&] { return s.ready(t); }, milliseconds(120000))) {
        std::fprintf(stderr, "%s: no first frame in %s\n%s\n", s.name.c_str(), dir.c_str(),
                     t.screen_dump().c_str());
        return std::nullopt;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return Sample{ms, bench::cpu_ms_of(t.pid()), bench::peak_kb_of(t.pid())};
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> editors;
    std::vector<int> sizes = {10000, 100000, 1000000};
    int runs = 5;
    std::optional<fs::path> keep;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        const auto next = [&] { return k + 1 < argc ? std::string(argv[++k]) : std::string(); };
        if (a == "--editor") {
            const std::string e = next();
            const std::size_t eq = e.find('=');
            editors.emplace_back(eq == std::string::npos ? "ironmarch-editor" : e.substr(0, eq),
                                 eq == std::string::npos ? e : e.substr(eq + 1));
        } else if (a == "--sizes") {
            sizes.clear();
            std::stringstream list(next());
            for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::stoi(n));
        } else if (a == "--runs") {
            runs = std::stoi(next());
        } else if (a == "--keep") {
            keep = next();
        } else {
            std::fprintf(stderr,
                         "usage: measure_large_dir [--editor [NAME=]PATH]... [--sizes N,N,...] "
                         "[--runs N] [--keep DIR]\n");
            return 2;
        }
    }
    if (editors.empty()) editors.emplace_back("ironmarch-editor", IRONMARCH_EDITOR);

    testing::TempTree scratch;
    const fs::path root = keep ? *keep : scratch.path();
    const fs::path home = scratch.dir("home");
    std::vector<Subject> subjects;
    for (const auto& [name, path] : editors)
        subjects.push_back({name, {path}, [](const e2e::PtyTerminal& t) {
                                // The file list's first row: the first saved game.
                                return t.text_at_utf8(1, 28, 12) == "F0000000.SAV";
                            }});
    if (bench::installed("mc"))
        subjects.push_back({"mc", {"mc", "-u"}, [](const e2e::PtyTerminal& t) {
                                return t.contains("F0000000.");
                            }});

    std::printf("%-8s %9s %-20s %10s %10s %10s %10s\n", "kind", "entries", "program", "ms",
                "cpu ms", "ns/entry", "VmHWM kB");
    for (const char* kind : {"saves", "others"})
        for (int size : sizes) {
            const fs::path dir = directory(root, kind, size);
            std::vector<std::vector<double>> ms(subjects.size()), cpu(subjects.size()),
                kb(subjects.size());
            for (int r = 0; r < runs; ++r)
                for (std::size_t k = 0; k < subjects.size(); ++k)
                    if (auto s = run(subjects[k], dir, home)) {
                        ms[k].push_back(s->ms);
                        cpu[k].push_back(s->cpu_ms);
                        kb[k].push_back(static_cast<double>(s->peak_kb));
                    }
            for (std::size_t k = 0; k < subjects.size(); ++k)
                std::printf("%-8s %9d %-20s %10.1f %10.1f %10.0f %10.0f\n", kind, size,
                            subjects[k].name.c_str(), bench::median(ms[k]), bench::median(cpu[k]),
                            bench::median(cpu[k]) * 1e6 / size, bench::median(kb[k]));
        }
    std::printf(
        "(medians of %d interleaved runs; time to the first frame with the file list, "
        "processor time and peak memory then; ns/entry of the processor time)\n",
        runs);
    return 0;
}
