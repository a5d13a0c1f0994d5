/*
 * Writes the page's directories as mount table lines and points the file screen at a directory.
 */
#include "web/places.h"

#include <system_error>

#include "web/web_drives.h"

namespace ironmarch::web {

std::string mount_table(bool folders) {
    std::string table;
    for (const char* dir : {kDemoDir, kFilesDir, kFolderDir})
        table += std::string("page ") + dir + " memfs rw 0 0\n";
    // The table writes a blank as \040.
    if (folders) table += "page /Open\\040a\\040folder\u2026 memfs rw 0 0\n";
    return table;
}

void show_directory(screens::Program& program, const std::string& path) {
    // The path is set before the form is shown, so a directory that fails to open does not bring
    // the screen up.
    try {
        program.file.dir_list.set_path(path);
    } catch (const std::system_error&) {
        return;
    }
    if (!program.kit.message_box_up()) program.kit.show(program.file.form);
}

}  // namespace ironmarch::web
