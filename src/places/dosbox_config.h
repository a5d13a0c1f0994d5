// DOSBox's drives: the folders that the configuration files of DOSBox, DOSBox Staging and
// DOSBox-X mount as drive letters, where players keep the game and its saved games.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "places/drives.h"

namespace ironmarch::places {

// A drive letter that a configuration file mounts on a folder of this system.
struct DosboxMount {
    char letter = 'C';   // upper case
    std::string folder;  // absolute, without "." and ".." levels
    bool operator==(const DosboxMount&) const = default;
};

// The folder mounts of the [autoexec] section of one configuration file: its `mount` lines
// with a drive letter and a folder, in the order given. A folder in quotes may hold blanks;
// "~" stands for the home directory, and a relative folder is taken from the home
// directory, where DOSBox started from a menu or a new terminal runs, or with DOSBox-X's
// `-pr` from config_dir, the file's own directory. Left out: CD-ROM and image mounts
// (`-t cdrom`, `-t iso`, `imgmount`), overlays, unmounts (`-u`) and comments.
std::vector<DosboxMount> dosbox_mounts(std::string_view config, const std::string& home,
                                       const std::string& config_dir = "");

// Where the three keep their configuration files, for a home directory and the directory
// that XDG_CONFIG_HOME names ("" where unset): DOSBox's ~/.dosbox, DOSBox Staging's
// dosbox and DOSBox-X's dosbox-x under the configuration directory (~/.config), and the
// same two under their Flatpak homes.
std::vector<std::string> dosbox_config_dirs(const std::string& home,
                                            const std::string& config_home);

// The mounts of every configuration file in those places (the files named dosbox*.conf),
// and of ~/dosbox.conf, each letter and folder once, sorted by letter and folder. A place
// or a file that is missing or cannot be read gives nothing.
std::vector<DosboxMount> read_dosbox_mounts(const std::string& home,
                                            const std::string& config_home);

// A mount as the drive list shows it: "C: ~/dos", or "D: /srv/games" outside the home.
std::string dosbox_drive_name(const DosboxMount& mount, const std::string& home);

// The drives of the configuration files of the user that HOME and XDG_CONFIG_HOME name;
// none without HOME.
std::vector<FolderDrive> dosbox_drives();

}  // namespace ironmarch::places
