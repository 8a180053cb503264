/*
 * Checks forms::roundToInt32 against a table of rows: halves go to the even neighbour, values past
 * the 32-bit range saturate at its limits, and NaN gives 0.
 */
#include "rounding.h"

#include "rowname.h"

#include <cmath>
#include <limits>

namespace {

struct Rounding
{
    const char *name;
    double value;
    std::int32_t expected;
};

// These are the saturation targets. For example, 2147483647.5 is a tie whose even neighbour
// 2147483648 lies outside the range, so it clamps to the maximum.
constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();
constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();

const Rounding roundingTable[] = {
    {"OneAndAHalfGoesUpToEven", 1.5, 2},
    {"TwoAndAHalfGoesDownToEven", 2.5, 2},
    {"HalfGoesToZero", 0.5, 0},
    {"MinusHalfGoesToZero", -0.5, 0},
    {"MinusOneAndAHalfGoesToMinusTwo", -1.5, -2},
    {"JustBelowAHalfGoesDown", 1.4999999999, 1},
    {"JustAboveAHalfGoesUp", 2.5000000001, 3},
    {"LargestSpeedIntervalInsideTheBox", 1.4464070, 1},
    {"LargestInRange", 2147483647.0, int32Max},
    {"AHalfAboveTheRangeSaturates", 2147483647.5, int32Max},
    {"SmallestInRange", -2147483648.0, int32Min},
    {"FarBelowTheRangeSaturates", -1e300, int32Min},
    {"InfinitySaturates", std::numeric_limits<double>::infinity(), int32Max},
    {"MinusInfinitySaturates", -std::numeric_limits<double>::infinity(), int32Min},
    {"NotANumberGivesZero", std::numeric_limits<double>::quiet_NaN(), 0},
};

class RoundingTable : public testing::TestWithParam<Rounding>
{
};

// Runs one test per row, named by RowName after the row's own name.
TEST_P(RoundingTable, NearestWithTiesToEven)
{
    EXPECT_EQ(forms::roundToInt32(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rounding, RoundingTable, testing::ValuesIn(roundingTable), RowName());

} // namespace
