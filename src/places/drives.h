// Drives on a system without drive letters: the mount points of real file systems, each
// remembering its own current directory for the run, as a PC drive does.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ironmarch::places {

inline constexpr const char* kSystemMountTable = "/proc/self/mounts";

// A drive that is a folder of the file system under a name of its own ("C: ~/dos").
struct FolderDrive {
    std::string name;
    std::string folder;
};

class Drives {
  public:
    // mount_table: a file in the format of /proc/self/mounts, read once: here, or for the
    // system's own table when first needed where the file system tells the start directory's
    // drive for sure. The process's current directory is looked up here too. folder_drives:
    // more drives, asked for once with the list.
    explicit Drives(const std::string& mount_table = kSystemMountTable,
                    std::function<std::vector<FolderDrive>()> folder_drives = {});
    virtual ~Drives() = default;

    // The mount points of real file systems that are directories, "/" always among them,
    // sorted, then the names of the folder drives whose folders are directories. Looked at
    // when first asked for (when the drive list opens), not at start-up.
    const std::vector<std::string>& list();
    // The drive that holds a path: the mount point or folder drive with the longest root
    // above it (folder drives known once the list was asked for).
    std::string drive_of(const std::string& path) const;
    // The current directory of a drive: where the user last was on it, else its root.
    std::string current_dir_of(const std::string& drive) const;
    // The process's current directory as found at the start and changed since by
    // change_dir; "" when the system could not tell it.
    const std::string& current_dir() const { return cwd_; }
    // Makes a directory current, for the process and for its drive; throws
    // std::system_error when the system refuses.
    virtual void change_dir(const std::string& path);

  private:
    void read_table() const;

    std::string table_;
    // Read when first needed: every real file system's mount point, sorted.
    mutable bool table_read_ = false;
    mutable std::vector<std::string> points_;
    std::string start_dir_;                   // the current directory at the start
    std::optional<std::string> start_drive_;  // its drive, where found without the table
    std::vector<std::string> drives_;         // those of points_ that are directories
    bool looked_ = false;                     // drives_ is filled
    std::function<std::vector<FolderDrive>()> read_folder_drives_;
    std::vector<FolderDrive> folder_drives_;  // those whose folders are directories
    std::map<std::string, std::string> current_;
    std::string cwd_;
};

}  // namespace ironmarch::places
