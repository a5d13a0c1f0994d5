// Replays the loading fuzzer's corpus through the load/save checks.
#include "load_checks.h"
#include "replay_corpus.h"

int main(int argc, char** argv) {
    return ironmarch::fuzz::replay_corpus(argc, argv, ironmarch::fuzz::check_load_and_save);
}
