// Starting with a file or a directory named on the command line.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>
#include <system_error>

#include "screens/program.h"

namespace ironmarch::screens {
namespace {

// The absolute path without symbolic links, as the directory list shows paths; nothing when
// the path does not lead anywhere.
std::optional<std::string> real_path(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), ::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void Program::start_at(const std::string& path) {
    start();
    // Both are settled first: showing the directory makes it the current one, and a relative
    // path would then name something else.
    const bool directory = is_directory(path);
    std::string dir = path;
    std::string name;
    if (!directory) {
        // "GAME.SAV", "saves/GAME.SAV", "/x/GAME.SAV/" (the slash kept, so it names nothing).
        const std::size_t slash = path.rfind('/');
        dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    const std::optional<std::string> real = real_path(dir);
    // Showing the directory raises its change, which moves the drive and the file list along,
    // exactly as a double click on it in the directory list does.
    if (real) {
        try {
            file.dir_list.set_path(*real);
        } catch (const std::system_error&) {
            // An unreadable directory: the lists stay on the current one.
        }
    }
    if (directory) return;
    // The file list holds only regular files matching the pattern: a FIFO, a device or a name
    // of another kind is not there, and loading it fails as loading a vanished file does.
    if (real && file.file_list.path() == *real && file.file_list.select_name(name)) {
        if (file.file_list.on_click) file.file_list.on_click();
        if (file.file_list.on_double_click) file.file_list.on_double_click();
        return;
    }
    fail(kCantRead);
}

}  // namespace ironmarch::screens
