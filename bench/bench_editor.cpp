// The editor's own work per user action, without a terminal: start-up to the first frame,
// a click on a file, loading a team onto the editor screen, a click on an item button,
// a thousand clicks, right clicks and undos, a copy between soldiers, computing a save.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "demo_saves.h"
#include "forms/kit.h"
#include "model/load.h"
#include "model/save_plan.h"
#include "places/drives.h"
#include "savegen.h"
#include "screens/program.h"
#include "support/fake_backend.h"
#include "support/temp_tree.h"

namespace {

using namespace ironmarch;

// A directory with the demo saved games, the current one while the benchmark runs.
struct DemoDir {
    DemoDir() : cwd(tree.dir("demo")) {
        for (const auto& save : savegen::demo_saves())
            savegen::write_file(tree.path("demo/" + save.file_name), save.bytes);
    }
    testing::TempTree tree;
    testing::ScopedCwd cwd;
};

// The program started on a fake terminal, its first frame presented.
struct Started {
    Started() : kit(backend), program(kit, drives) {
        program.start();
        kit.present();
    }
    testing::FakeBackend backend;
    places::Drives drives;
    forms::Kit kit;
    screens::Program program;
};

void StartUpToFirstFrame(benchmark::State& state) {
    DemoDir dir;
    for (auto _ : state) {
        Started started;
        benchmark::DoNotOptimize(started.backend.last);
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMicrosecond);

void ClickOnAFile(benchmark::State& state) {
    DemoDir dir;
    Started started;
    forms::Kit& kit = started.kit;
    int t = 0;
    for (auto _ : state) {
        int row = 28 + (t / 1000) % 3;  // a different file each time, so the label changes
        kit.dispatch({forms::MouseEvent{forms::MouseAction::Press, 3, row}, forms::Millis(t)});
        kit.dispatch(
            {forms::MouseEvent{forms::MouseAction::Release, 3, row}, forms::Millis(t + 10)});
        t += 1000;
    }
}
BENCHMARK(ClickOnAFile)->Unit(benchmark::kMicrosecond);

void LoadTeamOntoTheEditor(benchmark::State& state) {
    DemoDir dir;
    Started started;
    auto image = savegen::demo_save().bytes;
    model::Team team;
    for (auto _ : state) {
        team = model::load_team(image);
        started.program.editor.show(team);
        started.kit.present();
    }
}
BENCHMARK(LoadTeamOntoTheEditor)->Unit(benchmark::kMicrosecond);

// The team of DEMO.SAV loaded and on the editor screen.
struct Loaded : Started {
    Loaded() {
        team = model::load_team(savegen::demo_save().bytes);
        program.editor.show(team);
        kit.show(program.editor.form);
        kit.present();
    }
    // A press and release on a cell, a second apart from the last so no double click forms.
    void click(int col, int row) {
        t += 1000;
        kit.dispatch({forms::MouseEvent{forms::MouseAction::Press, col, row}, forms::Millis(t)});
        kit.dispatch(
            {forms::MouseEvent{forms::MouseAction::Release, col, row}, forms::Millis(t + 10)});
    }
    void right_click(int col, int row) {
        t += 1000;
        const auto right = forms::MouseButton::Right;
        kit.dispatch({forms::MouseEvent{forms::MouseAction::Press, col, row, false, right},
                      forms::Millis(t)});
        kit.dispatch({forms::MouseEvent{forms::MouseAction::Release, col, row, false, right},
                      forms::Millis(t + 10)});
    }
    model::Team team;
    int t = 0;
};

void ClickOnAnItemButton(benchmark::State& state) {
    Loaded loaded;
    for (auto _ : state) loaded.click(3, 3);  // soldier 0's left hand, presented
}
BENCHMARK(ClickOnAnItemButton)->Unit(benchmark::kMicrosecond);

// A thousand of each per iteration: clicks, right clicks, and undos of a thousand edits.
void ThousandClicks(benchmark::State& state) {
    Loaded loaded;
    for (auto _ : state)
        for (int k = 0; k < 1000; ++k) loaded.click(3, 3);
}
BENCHMARK(ThousandClicks)->Unit(benchmark::kMillisecond);

void ThousandRightClicks(benchmark::State& state) {
    Loaded loaded;
    for (auto _ : state)
        for (int k = 0; k < 1000; ++k) loaded.right_click(3, 3);
}
BENCHMARK(ThousandRightClicks)->Unit(benchmark::kMillisecond);

void ThousandUndos(benchmark::State& state) {
    Loaded loaded;
    for (int k = 0; k < 1000; ++k) loaded.click(3, 3);
    for (auto _ : state) {
        for (int k = 0; k < 1000; ++k) loaded.program.editor.undo();
        state.PauseTiming();
        for (int k = 0; k < 1000; ++k) loaded.program.editor.redo();
        state.ResumeTiming();
    }
}
BENCHMARK(ThousandUndos)->Unit(benchmark::kMillisecond);

void CopyASoldier(benchmark::State& state) {
    Loaded loaded;
    for (auto _ : state) loaded.click(78, 11);  // "C" of soldier 1: soldier 0 copied onto him
}
BENCHMARK(CopyASoldier)->Unit(benchmark::kMicrosecond);

void PlanSave(benchmark::State& state) {
    auto team = model::load_team(savegen::demo_save().bytes);
    for (auto _ : state) benchmark::DoNotOptimize(model::plan_save(team));
}
BENCHMARK(PlanSave)->Unit(benchmark::kMicrosecond);

}  // namespace
