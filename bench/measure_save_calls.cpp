// The system calls of a save, from the click on SAVE to the caption "Save": counted by kind
// in process through the file-call seam (every call on the saved game, its directory and its
// backup), and for the real binary in a pseudo-terminal from /proc/PID/io, whose read and
// write counts also hold the terminal's input read and the frames written.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "demo_saves.h"
#include "forms/kit.h"
#include "model/game_file.h"
#include "model/load.h"
#include "model/save_plan.h"
#include "places/drives.h"
#include "pty_terminal.h"
#include "save_timing.h"
#include "savegen.h"
#include "screens/program.h"
#include "support/fake_backend.h"
#include "support/faulty_file_calls.h"
#include "support/temp_tree.h"

using namespace ironmarch;

namespace {

// The calls of one save in process: DEMO.SAV loaded, SAVE clicked.
void count_in_process(const std::filesystem::path& dir, bool backups, int saves) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    savegen::write_file(dir / "DEMO.SAV", savegen::demo_save().bytes);
    std::filesystem::remove(dir / "DEMO.SAV~");
    testing::FakeBackend backend;
    places::Drives drives;
    forms::Kit kit(backend);
    model::FaultyFileCalls calls;
    screens::Program program(kit, drives, calls, screens::ProgramOptions{backups});
    program.start();
    kit.present();
    // DEMO.SAV heads the file list: a click selects it.
    kit.dispatch({forms::MouseEvent{forms::MouseAction::Press, 2, 28}, forms::Millis(0)});
    kit.dispatch({forms::MouseEvent{forms::MouseAction::Release, 2, 28}, forms::Millis(10)});
    program.load();
    for (int k = 1; k <= saves; ++k) {
        const std::size_t before = calls.log().size();
        program.save();
        std::map<std::string_view, int> kinds;
        std::string order;
        for (std::size_t n = before; n < calls.log().size(); ++n) {
            const auto name = model::file_call_name(calls.log()[n]);
            ++kinds[name];
            order += std::string(order.empty() ? "" : " ") + std::string(name);
        }
        std::printf("save %d (%s): %zu calls: %s\n", k,
                    !backups ? "--no-backup"
                    : k == 1 ? "backup made"
                             : "no backup due",
                    calls.log().size() - before, order.c_str());
    }
    std::filesystem::current_path(cwd);
}

// The time of a save through the real calls, on tmpfs (/dev/shm where there is one): the disk
// left out, what stays is the editor's own work and the system calls. A first save makes the
// backup; a later one does not.
void time_saves_on_tmpfs() {
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path dir =
        std::filesystem::is_directory(shm)
            ? shm / ("ironmarch-bench-" + std::to_string(getpid()))
            : std::filesystem::temp_directory_path() / "ironmarch-bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "DEMO.SAV").string();
    const auto bytes = savegen::demo_save().bytes;
    model::Team team = model::load_team(std::span(bytes).first(model::kImageSize));
    team.cash_bonus = true;
    const std::vector<model::PatchByte> patch = model::plan_save(team).patch;
    for (bool backup : {true, false}) {
        constexpr int kSaves = 500;
        savegen::write_file(path, bytes);
        std::chrono::nanoseconds total{0};
        for (int k = 0; k < kSaves; ++k) {
            const auto start = std::chrono::steady_clock::now();
            const bool ok = model::write_patch(model::posix_file_calls(), path, patch,
                                               [&](const model::FileStamp&) { return backup; })
                                .ok;
            total += std::chrono::steady_clock::now() - start;
            if (!ok) std::fprintf(stderr, "a save failed\n");
        }
        std::printf("save on %s (%s, cash bonus on): %.1f us per save, over %d saves\n",
                    dir.parent_path().c_str(), backup ? "backup made" : "no backup due",
                    std::chrono::duration<double, std::micro>(total).count() / kSaves, kSaves);
    }
    std::filesystem::remove_all(dir);
}

// A first save (the backup made) in a directory of entries other files: the time and the calls,
// which must not grow with the directory.
void first_save_in_large_directory(const std::filesystem::path& root, int entries) {
    const std::filesystem::path dir = root / ("dir" + std::to_string(entries));
    std::filesystem::create_directories(dir);
    for (int k = 0; k < entries; ++k) {
        const int fd = ::open((dir / ("F" + std::to_string(k) + ".DAT")).c_str(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0) ::close(fd);
    }
    const std::string path = (dir / "DEMO.SAV").string();
    const auto bytes = savegen::demo_save().bytes;
    model::Team team = model::load_team(std::span(bytes).first(model::kImageSize));
    team.cash_bonus = true;
    const std::vector<model::PatchByte> patch = model::plan_save(team).patch;
    constexpr int kSaves = 200;
    std::chrono::nanoseconds total{0};
    std::size_t calls_made = 0;
    for (int k = 0; k < kSaves; ++k) {
        savegen::write_file(path, bytes);
        model::FaultyFileCalls calls;
        const auto start = std::chrono::steady_clock::now();
        const bool ok =
            model::write_patch(calls, path, patch, [](const model::FileStamp&) { return true; }).ok;
        total += std::chrono::steady_clock::now() - start;
        calls_made = calls.log().size();
        if (!ok) std::fprintf(stderr, "a save failed\n");
    }
    std::printf("first save in a directory of %d entries: %zu calls, %.1f us per save\n", entries,
                calls_made, std::chrono::duration<double, std::micro>(total).count() / kSaves);
}

struct Io {
    long syscr = 0, syscw = 0;
};

Io read_io(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    Io io;
    std::string key;
    long value;
    while (in >> key >> value) {
        if (key == "syscr:") io.syscr = value;
        if (key == "syscw:") io.syscw = value;
    }
    return io;
}

// Reads everything the editor writes for a while.
void settle(e2e::PtyTerminal& term, std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until)
        term.pump(std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now()));
}

int measure_binary(const std::filesystem::path& dir, const std::string& binary) {
    savegen::write_file(dir / "DEMO.SAV", savegen::demo_save().bytes);
    std::filesystem::remove(dir / "DEMO.SAV~");
    e2e::PtyTerminal term;
    e2e::StartOptions options;
    options.working_directory = dir;
    term.start({binary}, options);
    if (!term.wait_until([&] { return term.text_at_utf8(1, 28, 8) == "DEMO.SAV"; })) {
        std::fprintf(stderr, "no file screen:\n%s\n", term.screen_dump().c_str());
        return 1;
    }
    term.double_click(3, 28);
    if (!term.wait_until([&] { return term.text_at_utf8(1, 49, 5) == "[----"; })) return 1;
    term.click(5, 49);  // MENUE
    if (!term.wait_until([&] { return term.text_at_utf8(2, 48, 8) == "DEMO.SAV"; })) return 1;
    for (int k = 1; k <= 2; ++k) {
        settle(term, std::chrono::milliseconds(300));
        const Io before = read_io(term.pid());
        term.mark();
        term.click(9, 44);
        const bool done = term.wait_until([&] {
            return term.output_since_mark().find("One moment..") != std::string_view::npos &&
                   term.text_at_utf8(8, 44, 4) == "Save";
        });
        if (!done) {
            std::fprintf(stderr, "the save never showed done:\n%s\n", term.screen_dump().c_str());
            return 1;
        }
        settle(term, std::chrono::milliseconds(300));
        const Io after = read_io(term.pid());
        std::printf(
            "real binary, save %d (%s): %ld read calls, %ld write calls "
            "(terminal input and frames included)\n",
            k, k == 1 ? "backup made" : "no backup due", after.syscr - before.syscr,
            after.syscw - before.syscw);
    }
    term.send_signal(15);
    term.wait_exit();
    return 0;
}

}  // namespace

// The binary measured is the built editor, or the program named by the first argument.
// With --dir PATH [--saves N] only the times of single saves in PATH are measured.
int main(int argc, char** argv) {
    if (argc > 2 && std::string_view(argv[1]) == "--dir") {
        const int saves =
            argc > 4 && std::string_view(argv[3]) == "--saves" ? std::atoi(argv[4]) : 500;
        return bench::time_saves_in(argv[2], std::max(saves, 1));
    }
    testing::TempTree dir;
    count_in_process(dir.path(), true, 2);
    count_in_process(dir.path(), false, 1);
    time_saves_on_tmpfs();
    for (int entries : {1000, 100000}) first_save_in_large_directory(dir.path(), entries);
    return measure_binary(dir.path(), argc > 1 ? argv[1] : IRONMARCH_EDITOR);
}
