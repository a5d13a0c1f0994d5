/*
 * File handling shared by the command-line reports: reading a saved game after any interrupted
 * save has been dealt with, and warning of a doubtful name or size. Messages go through
 * report_file_error, which escapes the path.
 */
#include "cli/saved_game_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cli/options.h"
#include "model/format.h"
#include "model/game_file.h"

namespace ironmarch::cli {

void report_file_error(const std::string& path, const std::string& message,
                       report::Charset charset) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, report::escape_file_name(path, charset).c_str(),
                 message.c_str());
}

std::optional<model::FileBytes> read_saved_game(model::FileCalls& calls, const std::string& path,
                                                std::size_t limit, bool whole,
                                                report::Charset charset) {
    // A save cut short is undone first, as the editor's own loading does: a team read from
    // its torn bytes would be saved again whole.
    std::optional<model::FileBytes> file;
    // Must come before the read, since recovery may change the file. If it fails, file stays empty
    // and the common message below is given, possibly after the journal warning.
    const model::LoadCheck check = model::recover_before_load(calls, path);
    if (check.foreign_journal) report_file_error(path, kForeignJournalLeft, charset);
    if (check.ok) file = model::read_file_bytes(calls, path, limit);
    if (!file || (whole && file->size > limit)) {
        report_file_error(path, "Can't read data!", charset);
        return std::nullopt;
    }
    return file;
}

bool named_like_saved_game(const std::string& path) {
    constexpr std::string_view kSuffix = ".SAV";
    // Keeps path.end() - 4 below from pointing before the start of a short name.
    if (path.size() < kSuffix.size()) return false;
    // Only the name's character is raised to upper case, so "team.sav" matches. The cast matters
    // because std::toupper is undefined for negative values other than EOF.
    return std::equal(
        kSuffix.begin(), kSuffix.end(), path.end() - kSuffix.size(),
        [](char want, char got) { return want == std::toupper(static_cast<unsigned char>(got)); });
}

bool warn_unless_saved_game(const std::string& path, std::uint64_t size, report::Charset charset) {
    bool warned = false;
    // One '~' is dropped before the test: "GAME.SAV~" is judged as "GAME.SAV".
    const bool backup = !path.empty() && path.back() == '~';
    if (!named_like_saved_game(backup ? path.substr(0, path.size() - 1) : path)) {
        report_file_error(path, "warning: the name does not end in .SAV", charset);
        warned = true;
    }
    if (size < kShortestSavedGame) {
        report_file_error(
            path,
            "warning: " + std::to_string(size) + " bytes, too short to hold a soldier's record",
            charset);
        warned = true;
    }
    return warned;
}

}  // namespace ironmarch::cli
