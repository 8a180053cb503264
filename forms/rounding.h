#pragma once

#include <cstdint>

namespace forms {

// The nearest 32-bit integer, an exact half going to the even neighbour (1.5 and 2.5 both give 2).
// Values beyond the 32-bit range saturate to its ends, and NaN gives 0, so no value faults.
std::int32_t roundToInt32(double value);

} // namespace forms
