#pragma once

#include "runningstate.h"

#include <gtest/gtest.h>

// What holds of the running state after any event, whatever came before: a frame offset of
// 0 to 7, the direction flags m and mm each 0 or 1 and never both set, and neither set while
// the joint stands (n 0).
inline testing::AssertionResult isSound(const RunningState &s)
{
    if (s.l < 0 || s.l > 7)
        return testing::AssertionFailure() << "l " << s.l << " is not a frame offset";
    if ((s.m != 0 && s.m != 1) || (s.mm != 0 && s.mm != 1) || (s.m == 1 && s.mm == 1))
        return testing::AssertionFailure() << "m " << s.m << ", mm " << s.mm;
    if (s.n == 0 && (s.m != 0 || s.mm != 0))
        return testing::AssertionFailure() << "stopped, yet m " << s.m << ", mm " << s.mm;
    return testing::AssertionSuccess();
}
