#include "places/listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>

namespace ironmarch::places {

namespace {

[[noreturn]] void fail(const std::string& path) {
    throw std::system_error(errno, std::generic_category(), path);
}

// The case of ASCII letters set aside, as the listings sort and the pattern matches.
unsigned char folded(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// What one read of the directory takes: a thousand entries a call, on the stack so that a
// small directory costs no allocation.
constexpr std::size_t kDirBuffer = 32 * 1024;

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

namespace {

// matches_pattern for a zero-terminated name, which the listing has as it comes.
bool matches(const std::string& pattern, const char* name) {
    if (const auto fast = matches_ascii(pattern, name)) return *fast;
    // A name outside ASCII is matched character by character in the user's locale: loaded
    // here the first time, unless the program chose one already, so start-up never pays.
    static const bool loaded = [] {
        if (std::strcmp(std::setlocale(LC_CTYPE, nullptr), "C") == 0) std::setlocale(LC_CTYPE, "");
        return true;
    }();
    (void)loaded;
    return ::fnmatch(pattern.c_str(), name, FNM_CASEFOLD) == 0;
}

}  // namespace

bool matches_pattern(const std::string& pattern, const std::string& name) {
    return matches(pattern, name.c_str());
}

std::optional<bool> matches_ascii(std::string_view pattern, std::string_view name) {
    if (!is_ascii(pattern) || !is_ascii(name) ||
        pattern.find_first_of("[\\") != std::string_view::npos)
        return std::nullopt;
    // '*' takes as little as it can; on a mismatch the last '*' takes one more character.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string_view::npos, star_n = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            star_n = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || folded(static_cast<unsigned char>(pattern[p])) ==
                                             folded(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

namespace {

// The first eight bytes of a name, folded as listed_before folds them, as one number whose
// order is theirs: names that differ there need no comparison of their own.
std::uint64_t listing_key(const char* name) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name);
    std::uint64_t key = 0;
    int k = 0;
    for (; k < 8 && bytes[k] != 0; ++k) key = key << 8 | folded(bytes[k]);
    return k == 0 ? 0 : key << 8 * (8 - k);
}

}  // namespace

bool listed_before(const char* a, const char* b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    std::size_t k = 0;
    for (; folded(x[k]) == folded(y[k]); ++k)
        if (x[k] == 0) return std::strcmp(a, b) < 0;  // alike but for case: by the bytes
    return folded(x[k]) < folded(y[k]);
}

Entries list_entries(const std::string& path, const std::string& file_pattern) {
    // Closes the directory however the reading ends.
    struct Directory {
        int fd;
        ~Directory() { ::close(fd); }
    } const directory{open_directory(path)};
    const int fd = directory.fd;
    alignas(dirent64) char buffer[kDirBuffer];
    Entries out;
    for (;;) {
#ifdef __EMSCRIPTEN__
        // The browser edition's C library declares the buffer as entries.
        const ssize_t got = ::getdents64(fd, reinterpret_cast<dirent*>(buffer), kDirBuffer);
#else
        const ssize_t got = ::getdents64(fd, buffer, kDirBuffer);
#endif
        if (got < 0) fail(path);
        if (got == 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' || name[0] == '\0') continue;  // ".", ".." and hidden names
            unsigned char type = entry->d_type;
            // Only a link, or an entry whose type the directory does not tell, needs a look at
            // what it is.
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat st {};
                type = ::fstatat(fd, name, &st, 0) != 0 ? DT_UNKNOWN
                       : S_ISDIR(st.st_mode)            ? DT_DIR
                       : S_ISREG(st.st_mode)            ? DT_REG
                                                        : DT_UNKNOWN;
            }
            if (type == DT_DIR)
                out.directories.add(name);
            else if (type == DT_REG && matches(file_pattern, name))
                out.files.add(name);
        }
    }
    out.directories.sort(listing_key, listed_before);
    out.files.sort(listing_key, listed_before);
    return out;
}

Levels directory_levels(const std::string& raw_path, const text::NameList& subdirectories,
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
    for (const std::string_view name : subdirectories)
        out.lines.push_back({join_path(out.path, std::string(name)), std::string(name), sub_depth});
    return out;
}

}  // namespace ironmarch::places
