// The start drive as the file system tells it, against the mount table's answer, on real
// mounts: bind mounts, nested mounts, a blank in a mount point's name, and kinds of file
// system only the table can place. The mounts are made in a child process with a mount
// namespace of its own, so that nothing outside the test sees them.
#include "places/start_drive.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "places/drives.h"
#include "support/temp_tree.h"

namespace ironmarch::places {
namespace {

using testing::TempTree;

// What each of the three ways gives for one start directory.
struct Answers {
    std::string quick;   // start_drive's, "-" where it leaves the answer to the table
    std::string drives;  // Drives on the system's table, as the editor starts
    std::string table;   // Drives on a copy of the table, read whole
};

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    return static_cast<bool>(out << text);
}

// A mount namespace of the child's own: with a user namespace where the test is not root.
std::string enter_namespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return "no user namespace";
        write_file("/proc/self/setgroups", "deny");
        if (!write_file("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
            !write_file("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
            return "no id map";
    } else if (::unshare(CLONE_NEWNS) != 0) {
        return "no mount namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "no private /";
    return "";
}

bool bind_mount(const std::string& from, const std::string& to) {
    // A user namespace refuses to bind a mount without the mounts under it.
    return ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0 ||
           ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
}

bool mount_kind(const char* kind, const std::string& at) {
    return ::mount(kind, at.c_str(), kind, 0, nullptr) == 0;
}

std::string answers_line(const std::string& dir, const std::string& table) {
    if (::chdir(dir.c_str()) != 0) return dir + "\x1f?\x1f?\x1f?\n";
    const auto quick = start_drive(dir);
    Drives drives;
    return dir + "\x1f" + quick.value_or("-") + "\x1f" + drives.drive_of(drives.current_dir()) +
           "\x1f" + Drives(table).drive_of(dir) + "\n";
}

// Runs in the child: the mounts, then a line of answers for each directory; "skip: why" when
// the system allows no mounts here.
std::string mount_and_answer(const TempTree& tree, const std::vector<std::string>& dirs) {
    if (std::string why = enter_namespace(); !why.empty()) return "skip: " + why;
    const bool mounted =
        bind_mount("/", tree.path("bind")) && bind_mount("/", tree.path("usb stick")) &&
        bind_mount(tree.path("plain"), tree.path("same")) &&
        mount_kind("tmpfs", tree.path("disk")) &&
        ::mkdir(tree.path("disk/sub").c_str(), 0755) == 0 &&
        ::mkdir(tree.path("disk/inner").c_str(), 0755) == 0 &&
        ::mkdir(tree.path("disk/ram").c_str(), 0755) == 0 &&
        bind_mount("/", tree.path("disk/inner")) && mount_kind("ramfs", tree.path("disk/ram")) &&
        mount_kind("ramfs", tree.path("ram"));
    if (!mounted) return "skip: mount refused";
    std::ifstream in("/proc/self/mounts");
    const std::string table{std::istreambuf_iterator<char>(in), {}};
    const std::string copy = tree.path("mounts");
    write_file(copy, table);
    std::string out;
    for (const auto& dir : dirs) out += answers_line(dir, copy);
    return out;
}

// The answers for each directory, from a child process; a "skip" entry when it could not mount.
std::map<std::string, Answers> answers_in_namespace(const TempTree& tree,
                                                    const std::vector<std::string>& dirs) {
    int fds[2];
    if (::pipe(fds) != 0) return {{"skip", {"no pipe", "", ""}}};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string out = mount_and_answer(tree, dirs);
        const ssize_t written = ::write(fds[1], out.data(), out.size());
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (text.rfind("skip: ", 0) == 0) return {{"skip", {text.substr(6), "", ""}}};
    std::map<std::string, Answers> answers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\x1f');) f.push_back(field);
        if (f.size() == 4) answers[f[0]] = {f[1], f[2], f[3]};
    }
    return answers;
}

// Whether the root's file system is of a kind the file system itself can place.
bool root_is_a_disk() {
    struct statfs fs {};
    if (::statfs("/", &fs) != 0) return false;
    const std::vector<unsigned long> disks = {EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC,
                                              OVERLAYFS_SUPER_MAGIC};
    return std::find(disks.begin(), disks.end(), static_cast<unsigned long>(fs.f_type)) !=
           disks.end();
}

TEST(StartDrive, IsTheTablesOnBindNestedAndNamedMountsAndLeftToTheTableForOtherKinds) {
    if (!root_is_a_disk()) GTEST_SKIP() << "the root's file system is of no disk's kind";
    TempTree tree;
    for (const char* dir : {"bind", "usb stick", "plain/sub", "same", "disk", "ram", "diskette"})
        tree.dir(dir);
    const std::string own = Drives().drive_of(tree.path(""));  // the test tree's own drive
    // Where the test tree lies on the root's file system the file system places it too.
    const std::string table_only = "-";
    struct Case {
        std::string dir;
        std::string drive;
        std::string quick;  // the drive, or table_only
    };
    const std::vector<Case> cases = {
        {tree.path("bind"), tree.path("bind"), tree.path("bind")},  // a mount point itself
        {tree.path("bind/etc"), tree.path("bind"), tree.path("bind")},
        {tree.path("usb stick/etc"), tree.path("usb stick"), tree.path("usb stick")},
        {tree.path("disk/inner/etc"), tree.path("disk/inner"), tree.path("disk/inner")},
        // A bind mount of a directory on the same device is a drive of its own.
        {tree.path("same/sub"), tree.path("same"), own == "/" ? tree.path("same") : table_only},
        {tree.path("disk/sub"), tree.path("disk"), table_only},  // tmpfs's number is devtmpfs's
        {tree.path("disk/ram"), tree.path("disk"), table_only},  // ramfs is no drive
        {tree.path("ram"), own, table_only},
        {tree.path("diskette"), own, own == "/" ? own : table_only},
        {tree.path("plain/sub"), own, own == "/" ? own : table_only},
    };
    std::vector<std::string> dirs;
    for (const auto& c : cases) dirs.push_back(c.dir);
    const auto answers = answers_in_namespace(tree, dirs);
    if (auto skip = answers.find("skip"); skip != answers.end()) GTEST_SKIP() << skip->second.quick;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        auto it = answers.find(c.dir);
        ASSERT_NE(it, answers.end());
        EXPECT_EQ(it->second.table, c.drive);
        EXPECT_EQ(it->second.drives, c.drive);
        // Where the file system answers, it gives the table's drive.
        if (it->second.quick != table_only) {
            EXPECT_EQ(it->second.quick, c.drive);
        }
        if (c.quick != table_only) {
            EXPECT_EQ(it->second.quick, c.quick);
        }
    }
}

}  // namespace
}  // namespace ironmarch::places
