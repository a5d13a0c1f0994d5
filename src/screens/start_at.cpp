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
    std::string dir = path;
    std::string name;
    if (!is_directory(path)) {
        // "GAME.SAV", "saves/GAME.SAV", "/x/GAME.SAV/" (the slash kept, so it names nothing).
        const std::size_t slash = path.rfind('/');
        dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    // Showing the directory raises its change, which moves the drive and the file list along,
    // exactly as a double click on it in the directory list does.
    if (auto real = real_path(dir)) {
        try {
            file.Verzeichnis1.set_path(*real);
        } catch (const std::system_error&) {
            // An unreadable directory: the lists stay on the current one.
        }
    }
    if (is_directory(path)) return;
    // The file list holds only regular files matching the pattern: a FIFO, a device or a name
    // of another kind is not there, and loading it fails as loading a vanished file does.
    if (real_path(dir) == file.Datei1.path() && file.Datei1.select_name(name)) {
        if (file.Datei1.on_click) file.Datei1.on_click(file.Datei1.index());
        if (file.Datei1.on_double_click) file.Datei1.on_double_click(file.Datei1.index());
        return;
    }
    fail(kCantRead);
}

}  // namespace ironmarch::screens
