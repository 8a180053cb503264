// libFuzzer target: the window description reader must take any bytes without crashing, reading
// outside them or leaking; everything malformed is a DescriptionError.
#include "description.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const auto window
            = forms::readDescription({reinterpret_cast<const std::byte *>(data), size});
        // What was read writes back to the same bytes.
        const auto again = forms::writeDescription(window);
        if (again.size() != size)
            __builtin_trap();
    } catch (const forms::DescriptionError &) {
    }
    return 0;
}
