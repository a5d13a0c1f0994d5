/*
 * Makes a uniquely named directory, reads and writes files below it through POSIX calls, and
 * deletes the tree on destruction. The constructor sets path_, which the other methods resolve
 * names against. Failures while creating, reading or writing throw std::system_error, whereas the
 * clean-up collects them in error codes.
 */
#include "temp_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace ironmarch::e2e {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void throw_errno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Gives the owner full access to every directory below `dir`, so that a test that removed
// permissions cannot make the clean-up fail. Symbolic links are not followed.
void make_removable(const fs::path& dir) {
    std::error_code ec;
    // Comes before the listing, which needs read and search permission on the directory itself.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // is_directory follows links, so without the is_symlink test the recursion could change
        // permissions outside the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec)) make_removable(it->path());
    }
}

}  // namespace

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = (base != nullptr && *base != '\0') ? base : "/tmp";
    templ += "/ironmarch-e2e-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw_errno("mkdtemp " + templ);
    path_ = buffer.data();
}

TempDir::~TempDir() {
    make_removable(path_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TempDir::write_file(const fs::path& name, std::string_view bytes) const {
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw_errno("open " + file.string());
    // write may take only part: if 4096 of 10000 bytes go out, 5904 remain for the next pass.
    // Empty input leaves an empty file.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // close may overwrite errno, which throw_errno reads.
            const int saved = errno;
            ::close(fd);
            errno = saved;
            throw_errno("write " + file.string());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::close(fd) != 0) throw_errno("close " + file.string());
}

std::string TempDir::read_file(const fs::path& name) const {
    const fs::path file = path_ / name;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw_errno("open " + file.string());
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            errno = saved;
            throw_errno("read " + file.string());
        }
        // Only zero means end of file; a short read just continues.
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

}  // namespace ironmarch::e2e
