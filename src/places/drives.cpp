#include "places/drives.h"

#include "places/listing.h"
#include "places/start_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace ironmarch::places {

namespace {

// File systems that hold no user files: kernel interfaces and the like.
constexpr std::array<std::string_view, 24> kPseudo = {
    "proc",       "sysfs",   "cgroup",    "cgroup2",    "devpts",          "devtmpfs",
    "mqueue",     "debugfs", "tracefs",   "securityfs", "pstore",          "bpf",
    "configfs",   "fusectl", "hugetlbfs", "autofs",     "binfmt_misc",     "efivarfs",
    "rpc_pipefs", "nsfs",    "selinuxfs", "ramfs",      "fuse.gvfsd-fuse", "fuse.portal"};

bool under(std::string_view path, std::string_view dir) {
    if (dir == "/") return true;
    return path == dir || (path.size() > dir.size() && path.substr(0, dir.size()) == dir &&
                           path[dir.size()] == '/');
}

// The whole file in as few reads as it allows (the kernel hands out its tables a page or
// so at a time); "" when it cannot be read.
std::string read_whole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    std::string text;
    std::size_t size = 0;
    for (;;) {
        if (text.size() - size < 4096) text.resize(std::max<std::size_t>(16384, 2 * text.size()));
        const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    text.resize(size);
    return text;
}

// A field of the table with its escapes undone: the table writes a blank as \040, a tab as
// \011, a line break as \012 and a backslash as \134.
std::string unescaped(std::string_view field) {
    std::string out;
    for (std::size_t k = 0; k < field.size(); ++k) {
        const auto octal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[k] == '\\' && k + 3 < field.size() && octal(k + 1) && octal(k + 2) &&
            octal(k + 3)) {
            out += static_cast<char>((field[k + 1] - '0') * 64 + (field[k + 2] - '0') * 8 +
                                     (field[k + 3] - '0'));
            k += 3;
        } else {
            out += field[k];
        }
    }
    return out;
}

// The first fields of a line of the table, split at blanks and tabs.
std::array<std::string_view, 3> fields_of(std::string_view line) {
    std::array<std::string_view, 3> fields{};
    std::size_t at = 0;
    for (auto& field : fields) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        field = line.substr(at, end - at);
        at = end;
    }
    return fields;
}

bool is_drive(std::string_view point, std::string_view type) {
    if (std::find(kPseudo.begin(), kPseudo.end(), type) != kPseudo.end()) return false;
    if (point.empty() || point[0] != '/') return false;
    // Kernel and runtime trees are no place for saved games.
    return !(under(point, "/proc") || under(point, "/sys") || under(point, "/dev") ||
             under(point, "/run"));
}

std::string process_cwd() {
    std::string buf(4096, '\0');
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    buf.resize(buf.find('\0'));
    return buf;
}

}  // namespace

Drives::Drives(const std::string& mount_table,
               std::function<std::vector<FolderDrive>()> folder_drives)
    : table_(mount_table), read_folder_drives_(std::move(folder_drives)) {
    cwd_ = process_cwd();
    start_dir_ = cwd_;
    // The system's own table waits until it is needed where the file system itself tells the
    // start directory's drive; a table given by its path is read now.
    if (table_ == kSystemMountTable && !cwd_.empty()) start_drive_ = start_drive(cwd_);
    if (!start_drive_) read_table();
    if (!cwd_.empty()) current_[drive_of(cwd_)] = cwd_;
}

void Drives::read_table() const {
    if (table_read_) return;
    table_read_ = true;
    points_.push_back("/");
    const std::string table = read_whole(table_);
    for (std::size_t start = 0; start < table.size();) {
        const std::size_t end = std::min(table.find('\n', start), table.size());
        const auto fields = fields_of(std::string_view(table).substr(start, end - start));
        const std::string_view point = fields[1], type = fields[2];
        start = end + 1;
        if (!is_drive(point, type)) continue;
        points_.push_back(unescaped(point));
    }
    std::sort(points_.begin(), points_.end());
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
}

const std::vector<std::string>& Drives::list() {
    if (!looked_) {
        read_table();
        const auto is_dir = [](const std::string& path) {
            struct stat st {};
            return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        };
        for (const auto& point : points_)
            if (point == "/" || is_dir(point)) drives_.push_back(point);
        if (read_folder_drives_)
            for (auto& drive : read_folder_drives_())
                if (is_dir(drive.folder)) folder_drives_.push_back(std::move(drive));
        for (const auto& drive : folder_drives_) drives_.push_back(drive.name);
        looked_ = true;
    }
    return drives_;
}

std::string Drives::drive_of(const std::string& path) const {
    // A folder drive may name the start directory more particularly than its mount point.
    if (start_drive_ && path == start_dir_ && folder_drives_.empty()) return *start_drive_;
    if (path == "/") return path;
    read_table();
    std::string best = "/";
    std::size_t longest = 1;
    for (const auto& d : points_)
        if (under(path, d) && d.size() > longest) best = d, longest = d.size();
    // A folder drive on a mount point is the more particular name of it.
    for (const auto& d : folder_drives_)
        if (d.folder != "/" && under(path, d.folder) && d.folder.size() >= longest)
            best = d.name, longest = d.folder.size();
    return best;
}

std::string Drives::current_dir_of(const std::string& drive) const {
    if (auto it = current_.find(drive); it != current_.end()) return it->second;
    for (const auto& d : folder_drives_)
        if (d.name == drive) return d.folder;
    return drive;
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
    cwd_ = path;
}

}  // namespace ironmarch::places
