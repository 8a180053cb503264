#include "rounding.h"

#include <cmath>
#include <limits>

namespace forms {

std::int32_t roundToInt32(double value)
{
    using limits = std::numeric_limits<std::int32_t>;
    if (std::isnan(value))
        return 0;
    // Round first: 2147483647.4 still belongs to the range, 2147483647.5 rounds out of it.
    const double rounded = std::nearbyint(value); // the default mode: nearest, ties to even
    if (rounded >= static_cast<double>(limits::max()))
        return limits::max();
    if (rounded <= static_cast<double>(limits::min()))
        return limits::min();
    return static_cast<std::int32_t>(rounded);
}

} // namespace forms
