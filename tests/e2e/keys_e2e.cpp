// Keys typed into the real window steer the joint: each command's move on the tick after the
// key, from each way the joint can be going.

#include "viewersession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Three ticks at the start-up interval without a change: the joint stands still.
constexpr auto steadyFor = 1500ms;

enum class Going { stopped, asStarted, forwards, backwards };
enum class After { staysPut, turnsForwards, turnsBackwards };

struct Row
{
    std::string name;
    Going going;     // what the joint does when the key comes
    std::string key; // the X key name, as xdotool takes it
    int firstMove;   // frames moved on the key's tick
    After after;
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

class KeyTest : public testing::TestWithParam<Row>
{
protected:
    // Brings the joint into `going`, through keys whose effect is seen before the next key, and
    // returns the frame shown then.
    int bringInto(Going going)
    {
        if (going == Going::asStarted)
            return viewer.waitUntilTurning();
        int frame = stopTheJoint(viewer);
        if (going == Going::stopped)
            return frame;
        const bool forwards = going == Going::forwards;
        viewer.key(forwards ? "comma" : "minus");
        viewer.waitForMoves(frame, {{forwards ? 2 : -2}});
        return frame;
    }

    static int stepWhile(Going going)
    {
        switch (going) {
        case Going::stopped:
            return 0;
        case Going::asStarted:
        case Going::forwards:
            return 1;
        case Going::backwards:
            return -1;
        }
        return 0;
    }

    ViewerSession session;
    RunningViewer &viewer = session.viewer;
};

TEST_P(KeyTest, movesTheJointOnTheNextTick)
{
    const Row &row = GetParam();
    int frame = bringInto(row.going);
    ASSERT_FALSE(HasFailure());
    viewer.key(row.key);

    if (row.after == After::staysPut) {
        // The key's move, if it has one, and then a standstill. A joint that stands shows nothing
        // more, so the standstill is checked last, once the moves are seen.
        std::vector<int> expected;
        if (row.firstMove != 0)
            expected.push_back(row.firstMove);
        viewer.waitForMoves(frame, afterLateTicks(stepWhile(row.going), expected), steadyFor);
        return;
    }
    // Turning: the first move, then two ticks one frame each in the new direction.
    const int step = row.after == After::turnsForwards ? 1 : -1;
    viewer.waitForMoves(frame, afterLateTicks(stepWhile(row.going), {row.firstMove, step, step}));
}

const Row rows[] = {
    // From a standstill the key's tick is the first change.
    {"commaFromStandstillTurnsForwards", Going::stopped, "comma", 2, After::turnsForwards},
    {"minusFromStandstillTurnsBackwards", Going::stopped, "minus", -2, After::turnsBackwards},
    {"slashFromStandstillStepsBack", Going::stopped, "slash", -1, After::staysPut},
    {"periodFromStandstillStepsForward", Going::stopped, "period", 1, After::staysPut},
    {"plusFromStandstillTurnsForwards", Going::stopped, "plus", 2, After::turnsForwards},
    {"asteriskFromStandstillStepsForward", Going::stopped, "asterisk", 1, After::staysPut},
    {"keypadPlusFromStandstillTurnsForwards", Going::stopped, "KP_Add", 2, After::turnsForwards},
    {"keypadMinusFromStandstillTurnsBackwards", Going::stopped, "KP_Subtract", -2,
     After::turnsBackwards},
    {"keypadSlashFromStandstillStepsBack", Going::stopped, "KP_Divide", -1, After::staysPut},
    {"keypadStarFromStandstillStepsForward", Going::stopped, "KP_Multiply", 1, After::staysPut},

    // Turning as it does from the start, the step keys still move one frame before stopping.
    {"commaWhileTurningFromStart", Going::asStarted, "comma", 2, After::turnsForwards},
    {"minusWhileTurningFromStart", Going::asStarted, "minus", -2, After::turnsBackwards},
    {"slashWhileTurningFromStartStepsBackAndStops", Going::asStarted, "slash", -1, After::staysPut},
    {"periodWhileTurningFromStartStepsForwardAndStops", Going::asStarted, "period", 1,
     After::staysPut},

    // Turning on a command, the step keys stop it where it stands.
    {"commaWhileTurningForwardsOnComma", Going::forwards, "comma", 2, After::turnsForwards},
    {"minusWhileTurningForwardsOnComma", Going::forwards, "minus", -2, After::turnsBackwards},
    {"slashWhileTurningForwardsOnCommaStopsInPlace", Going::forwards, "slash", 0, After::staysPut},
    {"periodWhileTurningForwardsOnCommaStopsInPlace", Going::forwards, "period", 0,
     After::staysPut},
    {"commaWhileTurningBackwards", Going::backwards, "comma", 2, After::turnsForwards},
    {"minusWhileTurningBackwards", Going::backwards, "minus", -2, After::turnsBackwards},
    {"slashWhileTurningBackwardsStopsInPlace", Going::backwards, "slash", 0, After::staysPut},
    {"periodWhileTurningBackwardsStopsInPlace", Going::backwards, "period", 0, After::staysPut},
    {"keypadPlusWhileTurningBackwards", Going::backwards, "KP_Add", 2, After::turnsForwards},
    {"keypadMinusWhileTurningBackwards", Going::backwards, "KP_Subtract", -2,
     After::turnsBackwards},
    {"keypadSlashWhileTurningBackwardsStopsInPlace", Going::backwards, "KP_Divide", 0,
     After::staysPut},
    {"keypadStarWhileTurningBackwardsStopsInPlace", Going::backwards, "KP_Multiply", 0,
     After::staysPut},
};

INSTANTIATE_TEST_SUITE_P(, KeyTest, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row> &row) { return row.param.name; });

TEST(OtherKeysTest, leaveAStandingJointStanding)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    const int frame = stopTheJoint(viewer);
    ASSERT_FALSE(testing::Test::HasFailure());
    for (const char *key : {"a", "A", "1", "space", "Return", "Tab", "equal", "underscore", "less",
                            "KP_5", "BackSpace", "F1", "Right"})
        viewer.key(key);
    EXPECT_EQ(viewer.waitForChange(frame, steadyFor), std::nullopt);
    // The keys above were read and ignored, not stuck: a command after them still works.
    viewer.key("slash");
    EXPECT_EQ(viewer.waitForChange(frame), (frame + 6) % 8 + 1);
}

} // namespace
