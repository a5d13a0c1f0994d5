/*
 * Hands out the POSIX implementation of the file calls by reference.
 */
#include "editor_file_calls.h"

namespace ironmarch {

model::FileCalls& editor_file_calls() {
    return model::posix_file_calls();
}

}  // namespace ironmarch
