#include "places/drives.h"

#include "places/listing.h"

#include <mntent.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>

namespace ironmarch::places {

namespace {

// File systems that hold no user files: kernel interfaces and the like.
const std::set<std::string> kPseudo = {
    "proc",       "sysfs",   "cgroup",    "cgroup2",    "devpts",          "devtmpfs",
    "mqueue",     "debugfs", "tracefs",   "securityfs", "pstore",          "bpf",
    "configfs",   "fusectl", "hugetlbfs", "autofs",     "binfmt_misc",     "efivarfs",
    "rpc_pipefs", "nsfs",    "selinuxfs", "ramfs",      "fuse.gvfsd-fuse", "fuse.portal"};

bool under(const std::string& path, const std::string& dir) {
    if (dir == "/") return true;
    return path == dir || (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                           path[dir.size()] == '/');
}

}  // namespace

Drives::Drives(const std::string& mount_table) {
    std::set<std::string> points = {"/"};
    // getmntent undoes the table's escapes (a blank is written as \040).
    if (FILE* table = ::setmntent(mount_table.c_str(), "r")) {
        while (const mntent* m = ::getmntent(table)) {
            std::string point = m->mnt_dir;
            if (kPseudo.count(m->mnt_type) || point.empty() || point[0] != '/') continue;
            // Kernel and runtime trees are no place for saved games.
            if (under(point, "/proc") || under(point, "/sys") || under(point, "/dev") ||
                under(point, "/run"))
                continue;
            struct stat st {};
            if (::stat(point.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
            points.insert(point);
        }
        ::endmntent(table);
    }
    drives_.assign(points.begin(), points.end());
    std::string cwd = current_dir();
    if (!cwd.empty()) current_[drive_of(cwd)] = cwd;
}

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
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    buf.resize(buf.find('\0'));
    return buf;
}

void Drives::change_dir(const std::string& path) {
    if (::chdir(path.c_str()) != 0) {
        if (errno != ENAMETOOLONG) throw std::system_error(errno, std::generic_category(), path);
        // Deeper than the system lets a path name: enter it one level at a time.
        int fd = open_directory(path);
        int result = ::fchdir(fd);
        int saved = errno;
        ::close(fd);
        if (result != 0) throw std::system_error(saved, std::generic_category(), path);
    }
    current_[drive_of(path)] = path;
}

}  // namespace ironmarch::places
