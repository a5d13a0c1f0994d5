// ironmarch-make-saves DIR: writes the demo saved games into DIR.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "demo_saves.h"
#include "savegen.h"

namespace {

constexpr const char* kProgram = "ironmarch-make-saves";

constexpr const char* kHelp =
    "Usage: ironmarch-make-saves DIRECTORY\n"
    "Writes the demo saved games DEMO.SAV, SHORT.SAV and RIVER.SAV (small fictional teams)\n"
    "into DIRECTORY, creating it if needed, for trying ironmarch-editor.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n";

// Writes text to standard output; false, after a message, when it cannot be written.
bool print(const char* text) {
    // Standard output may be buffered, so fputs can succeed while the text is still in memory;
    // only the flush shows a full disk or a closed pipe.
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return true;
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return print(kHelp) ? 0 : 1;
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-V") == 0))
        return print("ironmarch-make-saves " IRONMARCH_VERSION "\n") ? 0 : 1;
    // The count is tested first, so argv[1] is not read when there is no argument. Anything else
    // starting with '-' counts as a wrong option, so a directory named -x has to be given as ./-x.
    // Wrong usage exits with 2, a failed operation with 1.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "Usage: %s DIRECTORY\nTry '%s --help' for more information.\n",
                     kProgram, kProgram);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    // A directory that already exists is no error here, and the error_code overload reports file
    // system failures without throwing.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot create %s: %s\n", kProgram, dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    // The first failure ends the run; files written before it stay in the directory.
    for (const auto& save : ironmarch::savegen::demo_saves()) {
        const std::filesystem::path path = dir / save.file_name;
        if (!ironmarch::savegen::write_file(path, save.bytes)) {
            std::fprintf(stderr, "%s: cannot write %s\n", kProgram, path.c_str());
            return 1;
        }
    }
    return 0;
}
