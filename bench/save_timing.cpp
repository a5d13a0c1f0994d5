/*
 * Measures how long single saves take in a given directory by running the real write path over a
 * generated saved game. The team is loaded and planned once, outside the clock; two variants of
 * that plan are then written in turn, first in a round with backups and then in one without. Each
 * round collects its times in microseconds and prints its own quantiles, while failures add up
 * over both rounds and decide the exit status.
 */
#include "save_timing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "demo_saves.h"
#include "model/game_file.h"
#include "model/load.h"
#include "model/save_plan.h"
#include "savegen.h"

namespace ironmarch::bench {
namespace {

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    // The index is cut down to a whole one, with no interpolation: of 10 values, q 0.25 gives 2.25
    // and picks the third smallest. There must be at least one value.
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// Writes back what the page cache holds for the filesystem of dir, so no save pays for the
// setup of the one before.
void sync_filesystem(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::syncfs(fd);
    ::close(fd);
}

}  // namespace

int time_saves_in(const std::filesystem::path& dir, int saves) {
    const std::filesystem::path file = dir / "DEMO.SAV";
    const std::string path = file.string();
    const std::filesystem::path backup_file = dir / "DEMO.SAV~";
    const auto bytes = savegen::demo_save().bytes;
    model::Team team = model::load_team(std::span(bytes).first(model::kImageSize));
    team.cash_bonus = true;
    // Two patches a byte apart: each save changes the file.
    std::vector<model::PatchByte> patches[2] = {model::plan_save(team).patch, {}};
    patches[1] = patches[0];
    patches[1].back().value ^= 1;
    const auto first = patches[0].front().offset;
    // Both ends count, so offsets 100 to 103 make a span of 4; this relies on the patch being in
    // ascending order of offset.
    const auto span = patches[0].back().offset - first + 1;
    std::printf("file %zu bytes, span at %u of %u bytes\n", bytes.size(), first, span);
    int failures = 0;
    for (bool backup : {true, false}) {
        savegen::write_file(file, bytes);
        std::vector<double> us;
        for (int k = 0; k < saves; ++k) {
            // Without this only the round's first save would find no backup there. It stays ahead
            // of the clock, as does the sync.
            if (backup) std::filesystem::remove(backup_file);
            sync_filesystem(dir);
            const auto start = std::chrono::steady_clock::now();
            const bool ok = model::write_patch(model::posix_file_calls(), path, patches[k % 2],
                                               [&](const model::FileStamp&) { return backup; })
                                .ok;
            // The time is kept before the result is looked at, so a failed save counts in the
            // quantiles too.
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count());
            if (!ok) ++failures;
        }
        std::printf("save in %s (%s): median %.1f us, quartiles %.1f to %.1f us, over %d saves\n",
                    dir.c_str(), backup ? "first save, backup made" : "later save, no backup due",
                    quantile(us, 0.5), quantile(us, 0.25), quantile(us, 0.75), saves);
    }
    std::filesystem::remove(file);
    std::filesystem::remove(backup_file);
    if (failures > 0) std::fprintf(stderr, "%d saves failed\n", failures);
    return failures > 0 ? 1 : 0;
}

}  // namespace ironmarch::bench
