// The tests' one temporary directory tree: a fresh directory under $TMPDIR (or /tmp) with
// files and directories made in it, removed with everything below it at the end, even where
// a test took permissions away. Also a scoped change of the current directory.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ironmarch::testing {

class TempTree {
  public:
    TempTree() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = (base != nullptr && *base != '\0') ? base : "/tmp";
        pattern += "/ironmarch-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp " + pattern);
        root_ = pattern;
    }
    ~TempTree() {
        make_removable(root_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return root_ / rel; }
    // The tree itself, and the path of a name below it.
    const std::filesystem::path& path() const { return root_; }
    std::string path(const std::string& rel) const {
        return rel.empty() ? root_.string() : (root_ / rel).string();
    }
    // Makes a directory below the tree, with its parents.
    std::string dir(const std::string& rel) const {
        std::filesystem::create_directories(root_ / rel);
        return path(rel);
    }
    // Makes a directory deeper than the system lets a path name (PATH_MAX), one level at a
    // time below the tree, and returns its path.
    std::string too_deep_dir() const {
        const std::string level(200, 'x');
        std::string path = root_.string();
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd >= 0 && path.size() <= PATH_MAX + level.size()) {
            if (::mkdirat(fd, level.c_str(), 0700) != 0) break;
            const int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
            path += "/" + level;
        }
        if (fd < 0 || path.size() <= PATH_MAX) fail("mkdirat below " + root_.string());
        ::close(fd);
        return path;
    }
    // Writes a file below the tree, with its parent directories; throws when it cannot.
    std::string file(const std::string& rel, std::string_view bytes = {}) const {
        write_file(rel, bytes);
        return path(rel);
    }
    void write_file(const std::filesystem::path& rel, std::string_view bytes) const {
        const std::filesystem::path name = root_ / rel;
        std::filesystem::create_directories(name.parent_path());
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) fail("open " + name.string());
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                const int saved = errno;
                ::close(fd);
                errno = saved;
                fail("write " + name.string());
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        if (::close(fd) != 0) fail("close " + name.string());
    }
    // The exact bytes of a file below the tree; throws std::system_error when unreadable.
    std::string read_file(const std::filesystem::path& rel) const {
        const std::filesystem::path name = root_ / rel;
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) fail("open " + name.string());
        std::string bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int saved = errno;
                ::close(fd);
                errno = saved;
                fail("read " + name.string());
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return bytes;
    }

  private:
    [[noreturn]] static void fail(const std::string& what) {
        throw std::system_error(errno, std::generic_category(), what);
    }
    // Gives the owner full access to every directory below dir, so that a test that removed
    // permissions cannot make the clean-up fail. Symbolic links are not followed.
    static void make_removable(const std::filesystem::path& dir) {
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end;
             it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) make_removable(it->path());
    }

    std::filesystem::path root_;
};

// Reads a file whole; nothing when it cannot be read.
inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    std::uint8_t buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);
    ::close(fd);
    return bytes;
}

// Writes a file whole; throws std::system_error when it cannot.
inline void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "open " + path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            throw std::system_error(errno, std::generic_category(), "write " + path);
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Changes the current directory for the length of a test and goes back afterwards.
class ScopedCwd {
  public:
    explicit ScopedCwd(const std::string& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~ScopedCwd() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }

  private:
    std::filesystem::path saved_;
};

}  // namespace ironmarch::testing
