/*
 * Opens files only when they prove to be regular, and finds a saved game's real name when it is
 * given as a symbolic link.
 */
#include "model/file_helpers.h"

#include <utility>

namespace ironmarch::model::detail {

std::optional<int> open_regular(FileCalls& calls, const std::string& name, int flags,
                                struct stat& st) {
    const int fd = calls.open(name.c_str(), flags | kCommonFlags);
    if (fd < 0) return std::nullopt;
    if (calls.fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        calls.close(fd);
        return std::nullopt;
    }
    return fd;
}

std::optional<FileStamp> stamp_of(FileCalls& calls, int fd) {
    struct stat st {};
    // Asks the descriptor, not the name, so the stamp belongs to the open file even after a
    // rename.
    if (calls.fstat(fd, &st) != 0) return std::nullopt;
    return FileStamp::of(st);
}

std::optional<OpenGame> open_game(FileCalls& calls, const std::string& name, int flags) {
    OpenGame game;
    game.name = name;
    std::optional<int> fd = open_regular(calls, name, flags | O_NOFOLLOW, game.st);
    // O_NOFOLLOW turns a link in the last part into ELOOP. The resolved name is opened with it
    // too, so a link put there meanwhile is refused.
    if (!fd && errno == ELOOP) {
        std::optional<std::string> real = calls.real_path(name.c_str());
        if (!real) return std::nullopt;
        game.name = std::move(*real);
        fd = open_regular(calls, game.name, flags | O_NOFOLLOW, game.st);
    }
    if (!fd) return std::nullopt;
    // OpenGame does not close fd; that falls to the caller.
    game.fd = *fd;
    return game;
}

}  // namespace ironmarch::model::detail
