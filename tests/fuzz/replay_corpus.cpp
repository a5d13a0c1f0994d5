/*
 * Walks the directories named on the command line, without descending into them, reads each
 * regular file whole as raw bytes and hands it to the check. A check that returns counts as a
 * pass.
 */
#include "replay_corpus.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace ironmarch::fuzz {

int replay_corpus(int argc, char** argv, Check check) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIRECTORY...\n", argv[0]);
        return 1;
    }
    std::size_t files = 0;
    for (int arg = 1; arg < argc; ++arg) {
        std::error_code error;
        // A directory that cannot be opened gives an empty range instead of throwing, so error is
        // tested after the loop.
        for (const auto& entry : std::filesystem::directory_iterator(argv[arg], error)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in),
                                                 std::istreambuf_iterator<char>()};
            check(data);
            ++files;
        }
        if (error) {
            std::fprintf(stderr, "%s: %s\n", argv[arg], error.message().c_str());
            return 1;
        }
    }
    // An empty directory opens without error, so only the count shows that nothing was checked.
    if (files == 0) {
        std::fprintf(stderr, "no corpus files found\n");
        return 1;
    }
    std::printf("%zu corpus files checked\n", files);
    return 0;
}

}  // namespace ironmarch::fuzz
