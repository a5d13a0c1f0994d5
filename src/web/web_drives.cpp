/*
 * Changes directory as Drives does, then reports arrival at one particular path, passing the
 * directory left behind.
 */
#include "web/web_drives.h"

namespace ironmarch::web {

void WebDrives::change_dir(const std::string& path) {
    const std::string before = current_dir();
    Drives::change_dir(path);
    if (path == open_folder_dir_ && open_folder_) open_folder_(before);
}

}  // namespace ironmarch::web
