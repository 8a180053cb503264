#include "steppingrules.h"

#include <gtest/gtest.h>

TEST(SteppingRules, Builds)
{
    RunningState s;
    EXPECT_EQ(applySteppingRules(s), 1);
}
