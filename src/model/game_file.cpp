#include "model/game_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "model/file_helpers.h"
#include "model/format.h"
#include "model/journal.h"

namespace ironmarch::model {

bool recover_before_load(FileCalls& calls, const std::string& name) {
    struct stat st {};
    const std::string journal = journal_name(name);
    if (calls.fstatat(AT_FDCWD, journal.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    const PathParts parts = split_path(name);
    const std::optional<int> fd = detail::open_regular(calls, name, O_RDWR, st);
    if (!fd || parts.base.empty()) {
        if (fd) calls.close(*fd);
        return true;  // read as it is
    }
    if (const int dir = open_parent_directory(calls, parts); dir >= 0) {
        recover(calls, dir, parts.base, *fd, st);
        calls.close(dir);
    }
    calls.close(*fd);
    return true;
}

std::optional<std::vector<std::uint8_t>> read_image(FileCalls& calls, const std::string& name) {
    if (!recover_before_load(calls, name)) return std::nullopt;
    struct stat st {};
    const std::optional<int> fd = detail::open_regular(calls, name, O_RDONLY, st);
    if (!fd) return std::nullopt;

    std::vector<std::uint8_t> image(kImageSize, 0);
    ssize_t got = calls.read(*fd, image.data(), image.size());
    if (got < 0 && errno == EINTR) got = calls.read(*fd, image.data(), image.size());
    const bool closed = calls.close(*fd) == 0;

    const auto expected =
        static_cast<std::size_t>(std::min<off_t>(st.st_size, static_cast<off_t>(kImageSize)));
    if (!closed || got < 0 || static_cast<std::size_t>(got) < expected) return std::nullopt;
    image.resize(static_cast<std::size_t>(got));
    return image;
}

}  // namespace ironmarch::model
