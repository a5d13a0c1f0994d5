// The file calls the editor's program runs on: the real ones in the editor. A test-only
// build of the same program links its own definition here.
#pragma once

#include "model/file_calls.h"

namespace ironmarch {

model::FileCalls& editor_file_calls();

}  // namespace ironmarch
