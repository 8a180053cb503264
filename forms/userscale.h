#pragma once

namespace forms {

// A position in a control's user scale: `pixels` from the start of its inner area, which is
// `extent` pixels long and spans `span` user units from `origin`. Computed in double, delivered
// in single precision as mouse events carry it.
inline float toUserScale(double pixels, int extent, float origin, float span)
{
    return static_cast<float>(origin + span * pixels / extent);
}

} // namespace forms
