// Replays the input decoder fuzzer's corpus through the decoder's checks.
#include "input_checks.h"
#include "replay_corpus.h"

int main(int argc, char** argv) {
    return ironmarch::fuzz::replay_corpus(argc, argv, ironmarch::fuzz::check_input);
}
