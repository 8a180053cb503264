#pragma once

#include "runningstate.h"

#include <cstdint>

// One timer tick's rules: carries out the command pending in n, or takes the running step, and
// returns the slot of the frame table to show, (1 + l) + (hl * v2).
std::int32_t applySteppingRules(RunningState &s);
