#include "steppingrules.h"

namespace {
std::int16_t as16(int value)
{
    return static_cast<std::int16_t>(value);
}
} // namespace

std::int32_t applySteppingRules(RunningState &s)
{
    // Every step is taken modulo v2, truncating. Until activation has set v2 there is no loop to
    // step in: a command then changes the mode as usual but moves no frame.
    const auto wrap = [&s](int offset) {
        return s.v2 == 0 ? s.l : as16(offset % s.v2);
    };

    // Each rule tests what the rules before it have left; they are not alternatives.
    if (s.n == -1) { // reverse
        s.l = wrap(s.l + s.v1);
        s.mm = 0;
        s.m = 1;
        s.n = 1;
    }
    if (s.n == 3) { // forward
        s.l = wrap(s.l + 1);
        s.m = 0;
        s.mm = 1;
        s.n = 1;
    }
    if (s.n == -2) { // step back: halts a joint turning on a command where it stands
        s.l = wrap(s.l + s.v1 + s.m + s.mm);
        s.mm = 0;
        s.m = 0;
        s.n = 0;
    }
    if (s.n == 2) { // step forward: likewise
        s.l = wrap(s.l + 1 - s.m - s.mm);
        s.mm = 0;
        s.m = 0;
        s.n = 0;
    }
    if (s.n != 0 && s.m == 0) // running forwards
        s.l = wrap(s.l + s.n);
    if (s.m == 1) // running backwards
        s.l = wrap(s.l + s.v1);

    return std::int32_t{1} + s.l + std::int32_t{s.hl} * s.v2;
}
