#pragma once

#include <cstdint>

// What the window remembers between events. Everything starts at 0; activation sets n, hl, v1
// and v2. The command codes held in n: 1 running, 0 stopped, -1 reverse, 3 forward, -2 step
// back, 2 step forward.
struct RunningState
{
    std::int16_t l = 0;  // frame offset 0..7: slot 1 + l of the frame table is shown
    std::int16_t n = 0;  // pending command, or the running step once a tick has run
    std::int16_t m = 0;  // 1 while the joint turns backwards
    std::int16_t mm = 0; // 1 while it turns forwards after a forward command
    std::int16_t nm = 0; // 1 in manual mode, where mouse moves step the joint
    std::int16_t n1 = 0; // n, m and mm as they were when manual mode was entered
    std::int16_t m1 = 0;
    std::int16_t mm1 = 0;
    std::int16_t hl = 0; // frame bank
    std::int16_t v1 = 0; // backward step: adding it modulo v2 goes one frame back
    std::int16_t v2 = 0; // frames in the loop, the modulus of every step
    float XYold = 0.0f;  // X + Y of the previous mouse move

    bool operator==(const RunningState &) const = default;
};
