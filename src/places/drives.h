// Drives on a system without drive letters: the mount points of real file systems, each
// remembering its own current directory for the run, as a PC drive does.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ironmarch::places {

class Drives {
  public:
    // mount_table: a file in the format of /proc/self/mounts, read once here.
    explicit Drives(const std::string& mount_table = "/proc/self/mounts");
    virtual ~Drives() = default;

    // The mount points of real file systems, "/" always among them, sorted.
    const std::vector<std::string>& list() const { return drives_; }
    // The drive that holds a path: the longest mount point above it.
    std::string drive_of(const std::string& path) const;
    // The current directory of a drive: where the user last was on it, else its root.
    std::string current_dir_of(const std::string& drive) const;
    // The process's current directory; "" when the system cannot tell it.
    std::string current_dir() const;
    // Makes a directory current, for the process and for its drive; throws
    // std::system_error when the system refuses.
    virtual void change_dir(const std::string& path);

  private:
    std::vector<std::string> drives_;
    std::map<std::string, std::string> current_;
};

}  // namespace ironmarch::places
