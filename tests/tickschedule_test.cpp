#include "tickschedule.h"

#include "rowname.h"

#include <limits>

namespace {

using forms::TickSchedule;

struct Period
{
    const char *name;
    std::int32_t interval;
    double refreshHz;
    double expected;
};

const Period periodTable[] = {
    {"LongIntervalAsGiven", 500, 60.0, 500.0},
    {"OneMillisecondTicksOncePerRefresh", 1, 60.0, 1000.0 / 60.0},
    {"JustAboveARefresh", 17, 60.0, 17.0},
    {"JustAboveTheFastestTickOnAFastScreen", 16, 240.0, 16.0},
    {"ZeroCountsAsOne", 0, 60.0, 1000.0 / 60.0},
    {"NegativeCountsAsOne", -250, 60.0, 1000.0 / 60.0},
    {"SmallestIntervalCountsAsOne", std::numeric_limits<std::int32_t>::min(), 60.0, 1000.0 / 60.0},
    {"ImplausibleRefreshRateCountsAs60Hz", 1, 1e9, 1000.0 / 60.0},
    {"NotANumberRefreshRateCountsAs60Hz", 1, std::numeric_limits<double>::quiet_NaN(),
     1000.0 / 60.0},
    {"LargestInterval", std::numeric_limits<std::int32_t>::max(), 60.0, 2147483647.0},
};

class PeriodTable : public testing::TestWithParam<Period>
{
};

TEST_P(PeriodTable, Period)
{
    const Period &row = GetParam();
    EXPECT_DOUBLE_EQ(TickSchedule::period(row.interval, row.refreshHz), row.expected);
}

INSTANTIATE_TEST_SUITE_P(TickSchedule, PeriodTable, testing::ValuesIn(periodTable), RowName());

// The fastest ticks: one per refresh of the screen, but never more than 64 a second, so that the
// joint turns at 60 to 64 frames a second whatever the screen.
struct Screen
{
    const char *name;
    double refreshHz;
    double shortestPeriod;
};

const Screen screenTable[] = {
    {"At60Hz", 60.0, 1000.0 / 60.0},   {"At75Hz", 75.0, 1000.0 / 64.0},
    {"At120Hz", 120.0, 1000.0 / 64.0}, {"At144Hz", 144.0, 1000.0 / 64.0},
    {"At240Hz", 240.0, 1000.0 / 64.0}, {"AtAnUnknownRateAs60Hz", 0.0, 1000.0 / 60.0},
};

class ScreenTable : public testing::TestWithParam<Screen>
{
};

TEST_P(ScreenTable, ShortestPeriod)
{
    const Screen &row = GetParam();
    EXPECT_DOUBLE_EQ(TickSchedule::period(1, row.refreshHz), row.shortestPeriod);
    // The beat of a timer at its fastest follows the same period.
    TickSchedule schedule(1, row.refreshHz, 0.0);
    EXPECT_DOUBLE_EQ(schedule.due(), row.shortestPeriod);
    schedule.ticked(row.shortestPeriod, row.refreshHz);
    EXPECT_DOUBLE_EQ(schedule.due(), 2 * row.shortestPeriod);
}

INSTANTIATE_TEST_SUITE_P(TickSchedule, ScreenTable, testing::ValuesIn(screenTable), RowName());

TEST(TickSchedule, FirstTickComesOneIntervalAfterTheStart)
{
    TickSchedule schedule(500, 60.0, 1000.0);
    EXPECT_DOUBLE_EQ(schedule.due(), 1500.0);
}

TEST(TickSchedule, KeepsTheBeatWhenATickRunsLate)
{
    TickSchedule schedule(500, 60.0, 0.0);
    schedule.ticked(503.0, 60.0);
    EXPECT_DOUBLE_EQ(schedule.due(), 1000.0);
}

TEST(TickSchedule, StartsAFreshBeatAfterFallingAWholePeriodBehind)
{
    TickSchedule schedule(1, 60.0, 0.0);
    schedule.ticked(100.0, 60.0); // blocked for many refreshes: no burst of catch-up ticks
    EXPECT_DOUBLE_EQ(schedule.due(), 100.0 + 1000.0 / 60.0);
}

// Mouse moves assign the interval many times a second; the same value must not push the next
// tick away, or a moving mouse would stop the joint.
TEST(TickSchedule, AssigningTheSameIntervalAgainKeepsTheNextTick)
{
    TickSchedule schedule(1, 60.0, 0.0);
    const double due = schedule.due();
    schedule.setInterval(1, 60.0);
    EXPECT_DOUBLE_EQ(schedule.due(), due);
}

TEST(TickSchedule, NewIntervalCountsFromTheLastTick)
{
    TickSchedule schedule(500, 60.0, 0.0);
    schedule.ticked(500.0, 60.0);
    schedule.setInterval(1, 60.0);
    EXPECT_DOUBLE_EQ(schedule.due(), 500.0 + 1000.0 / 60.0);
    EXPECT_EQ(schedule.interval(), 1);
}

} // namespace
