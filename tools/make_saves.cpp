// ironmarch-make-saves DIR: writes the demo saved games into DIR.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "demo_saves.h"
#include "savegen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argc > 0 ? argv[0] : "ironmarch-make-saves");
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "ironmarch-make-saves: cannot create %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    for (const auto& save : ironmarch::savegen::demo_saves()) {
        const std::filesystem::path path = dir / save.file_name;
        if (!ironmarch::savegen::write_file(path, save.bytes)) {
            std::fprintf(stderr, "ironmarch-make-saves: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
