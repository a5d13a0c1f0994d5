#include "places/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <system_error>
#include <utility>

namespace ironmarch::places {

namespace {

[[noreturn]] void fail(const std::string& path) {
    throw std::system_error(errno, std::generic_category(), path);
}

// The case of ASCII letters set aside, as the listings sort.
std::string folded(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

int open_directory(const std::string& path) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (path.size() < PATH_MAX) {
        int fd = ::open(path.c_str(), kFlags);
        if (fd < 0) fail(path);
        return fd;
    }
    int fd = ::open("/", kFlags);
    if (fd < 0) fail(path);
    std::size_t start = 1;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        int next = ::openat(fd, part.c_str(), kFlags);
        int saved = errno;
        ::close(fd);
        errno = saved;
        if (next < 0) fail(path);
        fd = next;
    }
    return fd;
}

std::string tidy_path(const std::string& path) {
    std::string out;
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out.empty() ? "/" : out;
}

std::string parent_dir(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string join_path(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

bool matches_pattern(const std::string& pattern, const std::string& name) {
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

Entries list_entries(const std::string& path, const std::string& file_pattern) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(open_directory(path)), ::closedir);
    if (!dir) fail(path);
    const int fd = ::dirfd(dir.get());
    // Each as (folded name, name), so that sorting folds every name once.
    std::vector<std::pair<std::string, std::string>> directories;
    std::vector<std::pair<std::string, std::string>> files;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;  // ".", ".." and hidden names
        unsigned char type = entry->d_type;
        // Only a link, or an entry whose type the directory does not tell, needs a look at
        // what it is, and a file among them only when its name is one the list shows.
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st {};
            type = ::fstatat(fd, entry->d_name, &st, 0) != 0 ? DT_UNKNOWN
                   : S_ISDIR(st.st_mode)                     ? DT_DIR
                   : S_ISREG(st.st_mode)                     ? DT_REG
                                                             : DT_UNKNOWN;
        }
        if (type == DT_DIR)
            directories.emplace_back(folded(name), std::move(name));
        else if (type == DT_REG && matches_pattern(file_pattern, name))
            files.emplace_back(folded(name), std::move(name));
    }
    const auto sorted = [](std::vector<std::pair<std::string, std::string>>& found) {
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        names.reserve(found.size());
        for (auto& f : found) names.push_back(std::move(f.second));
        return names;
    };
    return {sorted(directories), sorted(files)};
}

Levels directory_levels(const std::string& raw_path, const std::vector<std::string>& subdirectories,
                        int max_levels) {
    Levels out;
    out.path = tidy_path(raw_path);

    std::vector<std::string> chain;  // "/" down to the path itself
    for (std::string p = out.path;; p = parent_dir(p)) {
        chain.push_back(p);
        if (p == "/") break;
    }
    std::reverse(chain.begin(), chain.end());

    auto name_of = [](const std::string& p) {
        return p == "/" ? std::string("/") : p.substr(p.find_last_of('/') + 1) + "/";
    };
    std::size_t first_kept = 1;
    out.lines.push_back({"/", "/", 0});
    const auto levels = static_cast<std::size_t>(std::max(3, max_levels));
    if (chain.size() > levels) {
        // "/", "...", then the deepest levels.
        first_kept = chain.size() - (levels - 2);
        out.lines.push_back({parent_dir(chain[first_kept]), "...", 1});
    }
    for (std::size_t k = first_kept; k < chain.size(); ++k)
        out.lines.push_back({chain[k], name_of(chain[k]), static_cast<int>(out.lines.size())});
    out.current = static_cast<int>(out.lines.size()) - 1;
    const int sub_depth = out.current + 1;
    for (const auto& name : subdirectories)
        out.lines.push_back({join_path(out.path, name), name, sub_depth});
    return out;
}

}  // namespace ironmarch::places
