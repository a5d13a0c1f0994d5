#include "cli/apply.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "cli/edits.h"
#include "cli/output.h"
#include "cli/saved_game_file.h"
#include "model/game_file.h"
#include "model/load.h"
#include "model/save_plan.h"
#include "report/save_diff.h"

namespace ironmarch::cli {
namespace {

// An edits file is a team's JSON at most: a few KiB.
constexpr std::size_t kMaxEditsBytes = std::size_t{1} << 20;

std::optional<std::string> read_edits(model::FileCalls& calls, const std::string& path,
                                      report::Charset charset) {
    std::string text;
    if (path == "-") {
        char buffer[4096];
        std::size_t got;
        // The size is tested before each append, so the text can pass the limit by at most one
        // buffer. That excess is what tells input that is too long from input of exactly 1 MiB,
        // which is accepted.
        while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0 &&
               text.size() <= kMaxEditsBytes)
            text.append(buffer, got);
        if (std::ferror(stdin) || text.size() > kMaxEditsBytes) {
            report_file_error(path, "Can't read the edits", charset);
            return std::nullopt;
        }
        return text;
    }
    auto file = model::read_file_bytes(calls, path, kMaxEditsBytes);
    if (!file || file->size > kMaxEditsBytes) {
        report_file_error(path, "Can't read the edits", charset);
        return std::nullopt;
    }
    return std::string(file->bytes.begin(), file->bytes.end());
}

// Why path is no saved game to read when no regular file stands there ("not a saved game: a
// directory"); nothing for a regular file.
std::optional<std::string> not_a_file(model::FileCalls& calls, const std::string& path) {
    struct stat st {};
    if (calls.fstatat(AT_FDCWD, path.c_str(), &st, 0) != 0)
        return errno == ENOENT ? "no such file" : "Can't read data!";
    if (S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return "not a saved game: a directory";
    if (S_ISFIFO(st.st_mode)) return "not a saved game: a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "not a saved game: a device";
    if (S_ISSOCK(st.st_mode)) return "not a saved game: a socket";
    return "not a saved game: no regular file";
}

// The saved game's whole bytes, or nothing after the message of a file that is none.
std::optional<model::FileBytes> read_target(model::FileCalls& calls, const std::string& path,
                                            report::Charset charset) {
    if (!named_like_saved_game(path)) {
        report_file_error(path, "not a saved game: the name does not end in .SAV", charset);
        return std::nullopt;
    }
    if (const std::optional<std::string> why = not_a_file(calls, path)) {
        report_file_error(path, *why, charset);
        return std::nullopt;
    }
    auto file = read_saved_game(calls, path, kMaxSavedGameBytes, true, charset);
    if (file && file->size < kShortestSavedGame) {
        report_file_error(path,
                          "not a saved game: " + std::to_string(file->size) +
                              " bytes, too short to hold a soldier's record",
                          charset);
        return std::nullopt;
    }
    return file;
}

// What a failed save says, by its reason.
std::string save_failure(const model::WriteResult& result) {
    switch (result.refusal) {
        case model::Refusal::Locked:
            return "Can't Save datas! Another program is saving the file.";
        case model::Refusal::ForeignJournal:
            return "Can't Save datas! A foreign or broken journal (NAME~journal) stands beside "
                   "the file: remove it, then save again.";
        case model::Refusal::None:
            break;
    }
    return result.may_hold_patch ? "Can't Save datas! The saved game may hold the new team."
                                 : "Can't Save datas!";
}

}  // namespace

int apply_edits_file(model::FileCalls& calls, const ApplyRequest& request,
                     report::Charset charset) {
    const std::optional<std::string> edits = read_edits(calls, request.edits_path, charset);
    if (!edits) return 1;
    const std::optional<model::FileBytes> file = read_target(calls, request.path, charset);
    if (!file) return 1;

    model::Team team = model::load_team(file->bytes);
    const std::vector<std::string> refusals =
        apply_edits(*edits, team, model::stored_cash(file->bytes));
    for (const std::string& refusal : refusals)
        report_file_error(request.edits_path, refusal, charset);
    if (!refusals.empty()) return 1;

    // The whole save is worked out in memory first: a patch the file cannot take is
    // refused here, before anything is written.
    const model::SavePlan plan = model::plan_save(team);
    std::vector<std::uint8_t> after = file->bytes;
    if (!model::apply_patch(after, plan.patch)) {
        report_file_error(request.path, "Can't Save datas!", charset);
        return 1;
    }
    const report::SaveDiff diff = report::diff_saves(file->bytes, after, charset);
    if (!request.dry_run) {
        const bool backups = request.backups;
        const model::WriteResult result =
            model::write_patch(calls, request.path, plan.patch,
                               [backups](const model::FileStamp&) { return backups; });
        if (!result.ok) {
            // Where not even the old bytes could go back, what the file may hold now.
            report_file_error(request.path, save_failure(result), charset);
            return 1;
        }
    }
    if (!write_stdout(request.json ? diff.json : diff.text)) return 1;
    if (!request.dry_run) return 0;
    // The last line says so, where the changes were printed as text; JSON stays one value.
    constexpr std::string_view kDryRun = "--dry-run: nothing was written\n";
    if (request.json) return std::fputs(kDryRun.data(), stderr) >= 0 ? 0 : 1;
    return write_stdout(std::string(kDryRun)) ? 0 : 1;
}

}  // namespace ironmarch::cli
