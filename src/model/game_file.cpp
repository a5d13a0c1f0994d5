#include "model/game_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "model/file_helpers.h"
#include "model/format.h"
#include "model/journal.h"

namespace ironmarch::model {

namespace {

// Plays back the journal beside the saved game name (its real name), unless a live save
// holds the file's lock or the file cannot be written.
Recovery play_back(FileCalls& calls, const std::string& name) {
    struct stat st {};
    const PathParts parts = split_path(name);
    const std::optional<int> fd = detail::open_regular(calls, name, O_RDWR, st);
    if (!fd) return Recovery::Clear;  // read as it is
    Recovery recovery = Recovery::Clear;
    if (!parts.base.empty() && calls.lock(*fd) == 0) {
        if (const int dir = open_parent_directory(calls, parts); dir >= 0) {
            recovery = recover(calls, dir, parts.base, *fd, st);
            calls.close(dir);
        }
    }
    calls.close(*fd);
    return recovery;
}

// Whether a journal's name stands beside the saved game name; none when it cannot be told.
std::optional<bool> journal_stands(FileCalls& calls, const std::string& name) {
    struct stat st {};
    if (calls.fstatat(AT_FDCWD, journal_name(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno == ENOENT) return false;
    return std::nullopt;
}

}  // namespace

LoadCheck recover_before_load(FileCalls& calls, const std::string& name) {
    // The journal stands beside the real file: a symbolic link is resolved first.
    struct stat st {};
    std::optional<std::string> real = name;
    if (calls.fstatat(AT_FDCWD, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {errno == ENOENT, false};  // a missing file fails its reading
    if (S_ISLNK(st.st_mode)) real = calls.real_path(name.c_str());
    if (!real) return {true, false};
    const std::optional<bool> stands = journal_stands(calls, *real);
    if (!stands) return {};
    if (!*stands) return {true, false};
    return {true, play_back(calls, *real) == Recovery::Foreign};
}

std::optional<Image> read_image(FileCalls& calls, const std::string& name) {
    std::optional<detail::OpenGame> game = detail::open_game(calls, name, O_RDONLY);
    if (!game) return std::nullopt;
    Image image;
    const std::optional<bool> stands = journal_stands(calls, game->name);
    if (!stands || *stands) {
        calls.close(game->fd);
        if (!stands) return std::nullopt;
        image.foreign_journal = play_back(calls, game->name) == Recovery::Foreign;
        const std::optional<int> fd = detail::open_regular(calls, game->name, O_RDONLY, game->st);
        if (!fd) return std::nullopt;
        game->fd = *fd;
    }
    image.bytes.assign(kImageSize, 0);
    ssize_t got = calls.read(game->fd, image.bytes.data(), image.bytes.size());
    if (got < 0 && errno == EINTR)
        got = calls.read(game->fd, image.bytes.data(), image.bytes.size());
    const bool closed = calls.close(game->fd) == 0;

    const auto expected =
        static_cast<std::size_t>(std::min<off_t>(game->st.st_size, static_cast<off_t>(kImageSize)));
    if (!closed || got < 0 || static_cast<std::size_t>(got) < expected) return std::nullopt;
    image.bytes.resize(static_cast<std::size_t>(got));
    return image;
}

}  // namespace ironmarch::model
