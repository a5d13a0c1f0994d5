// The page's drives: those of the mount table, and where the browser can open folders, a drive
// "/Open a folder…" whose choice asks the user for a folder.
#pragma once

#include <functional>
#include <string>

#include "places/drives.h"

namespace ironmarch::web {

// The drive that asks for a folder: an empty directory, so that the lists can show it while the
// browser asks.
inline constexpr const char* kOpenFolderDir = "/Open a folder\u2026";

class WebDrives : public places::Drives {
  public:
    // open_folder, when given, is called as the drive open_folder_dir is entered, with the
    // directory the lists showed before: it asks for a folder and has the page show the folder,
    // or that directory again when the user chose none.
    WebDrives(const std::string& mount_table, std::function<void(const std::string&)> open_folder,
              std::string open_folder_dir = kOpenFolderDir)
        : Drives(mount_table),
          open_folder_(std::move(open_folder)),
          open_folder_dir_(std::move(open_folder_dir)) {}

    void change_dir(const std::string& path) override;

  private:
    std::function<void(const std::string&)> open_folder_;
    std::string open_folder_dir_;
};

}  // namespace ironmarch::web
