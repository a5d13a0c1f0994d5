/*
 * Finds the drives by reading the mount table afresh on each call to list, and keeps one
 * remembered directory per drive in current_. Paths are matched to drives as plain text, so they
 * need to be absolute. change_dir moves the process first and then records the directory under the
 * drive that holds it, where current_dir_of finds it again.
 */
#include "forms/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace ironmarch::forms {

namespace {

// File systems that hold no user files: kernel interfaces and the like.
const std::set<std::string> kPseudo = {
    "proc",       "sysfs",   "cgroup",    "cgroup2",    "devpts",          "devtmpfs",
    "mqueue",     "debugfs", "tracefs",   "securityfs", "pstore",          "bpf",
    "configfs",   "fusectl", "hugetlbfs", "autofs",     "binfmt_misc",     "efivarfs",
    "rpc_pipefs", "nsfs",    "selinuxfs", "ramfs",      "fuse.gvfsd-fuse", "fuse.portal"};

// The mount table writes blanks and other special bytes as \ooo.
std::string unescape(const std::string& s) {
    auto oct = [&](std::size_t k) { return s[k] >= '0' && s[k] <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // For example, \040 gives 0 * 64 + 4 * 8 + 0 = 32, a blank. The length test comes first,
        // so oct never reads past the end.
        if (s[i] == '\\' && i + 3 < s.size() && oct(i + 1) && oct(i + 2) && oct(i + 3)) {
            out +=
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Matches whole path components: /home/a is under /home, but /home2 is not, because the character
// after the prefix must be a slash.
bool under(const std::string& path, const std::string& dir) {
    if (dir == "/") return true;
    return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                           path[dir.size()] == '/');
}

}  // namespace

// While the constructor runs, drive_of reaches this class's own list, even when a derived class
// overrides it.
Drives::Drives(std::string mount_table) : mount_table_(std::move(mount_table)) {
    std::string cwd = current_dir();
    if (!cwd.empty()) current_[drive_of(cwd)] = cwd;
}

std::vector<std::string> Drives::list() const {
    // The set sorts the points and drops repeats; a table that cannot be opened leaves just "/".
    std::set<std::string> points = {"/"};
    std::ifstream in(mount_table_);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type)) continue;
        point = unescape(point);
        if (kPseudo.count(type) || point.empty() || point[0] != '/') continue;
        // Kernel and runtime trees are no place for saved games.
        if (under(point, "/proc") || under(point, "/sys") || under(point, "/dev") ||
            under(point, "/run"))
            continue;
        struct stat st {};
        // A mount point may also be a single file, which cannot serve as a drive.
        if (::stat(point.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        points.insert(point);
    }
    return {points.begin(), points.end()};
}

// With "/" and "/home" mounted, /home/a/x belongs to "/home" and /etc to "/".
std::string Drives::drive_of(const std::string& path) const {
    std::string best = "/";
    for (const auto& d : list())
        if (under(path, d) && d.size() > best.size()) best = d;
    return best;
}

std::string Drives::current_dir_of(const std::string& drive) const {
    auto it = current_.find(drive);
    return it == current_.end() ? drive : it->second;
}

std::string Drives::current_dir() const {
    std::string buf(4096, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        // ERANGE means the buffer is too short, so it doubles; other errors give an empty string.
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    buf.resize(buf.find('\0'));
    return buf;
}

void Drives::change_dir(const std::string& path) {
    // Throws before current_ is touched, so a refused change leaves the remembered directory as it
    // was.
    if (::chdir(path.c_str()) != 0) throw std::system_error(errno, std::generic_category(), path);
    current_[drive_of(path)] = path;
}

std::string parent_dir(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

std::string join_path(const std::string& dir, const std::string& name) {
    // The root already ends in a slash, so joining it the usual way would give "//name".
    return dir == "/" ? "/" + name : dir + "/" + name;
}

}  // namespace ironmarch::forms
