// libFuzzer entry: any byte string is terminal input to decode.
#include <cstddef>
#include <cstdint>

#include "input_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ironmarch::fuzz::check_input({data, size});
    return 0;
}
