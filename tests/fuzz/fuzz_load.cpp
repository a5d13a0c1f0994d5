// libFuzzer entry: any byte string is a saved game to load and save.
#include <cstddef>
#include <cstdint>

#include "load_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ironmarch::fuzz::check_load_and_save({data, size});
    return 0;
}
