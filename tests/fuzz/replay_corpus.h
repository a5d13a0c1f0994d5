// Replays every file of the corpus directories given on the command line through a fuzz
// target's checks, so that inputs the fuzzer once found stay fixed.
#pragma once

#include <cstdint>
#include <span>

namespace ironmarch::fuzz {

using Check = void (*)(std::span<const std::uint8_t> data);

// main() of a replay program: 0 when every file passed check (which aborts otherwise), 1
// when no directory was given, one could not be read or none held a file.
int replay_corpus(int argc, char** argv, Check check);

}  // namespace ironmarch::fuzz
