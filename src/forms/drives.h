// Drives on a system without drive letters: the mount points of real file systems, each
// remembering its own current directory for the run, as a PC drive does.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ironmarch::forms {

class Drives {
  public:
    // mount_table: a file in the format of /proc/self/mounts.
    explicit Drives(std::string mount_table = "/proc/self/mounts");
    virtual ~Drives() = default;

    // The mount points of real file systems, "/" always among them, sorted.
    virtual std::vector<std::string> list() const;
    // The drive that holds a path: the longest mount point above it.
    std::string drive_of(const std::string& path) const;
    // The current directory of a drive: where the user last was on it, else its root.
    std::string current_dir_of(const std::string& drive) const;
    // The process's current directory.
    std::string current_dir() const;
    // Makes a directory current, for the process and for its drive; throws
    // std::system_error when the system refuses.
    virtual void change_dir(const std::string& path);

  private:
    std::string mount_table_;
    std::map<std::string, std::string> current_;
};

// The directory above a path ("/" for "/").
std::string parent_dir(const std::string& path);
// A path joined with a name.
std::string join_path(const std::string& dir, const std::string& name);

}  // namespace ironmarch::forms
