// The mouse over the real window: a move sets the fastest speed, a click switches to stepping
// the joint by hand with the direction of each move, a second click gives the turning back.

#include "viewersession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// At the fastest speed ticks come many times in this time; at the start-up speed not even once.
constexpr auto fastSteadyFor = 400ms;

TEST(MouseSpeedTest, aMoveOverThePictureMakesTheJointTurnFast)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    int frame = viewer.waitUntilTurning();
    viewer.moveMouse(500, 250);

    // At the start-up speed the joint changes frame twice a second, and a tick that comes late
    // is followed by at most one more at once, so by the deadline it cannot show this many
    // changes; at the fastest speed they come within a second or two, even on a loaded machine.
    constexpr auto deadline = 20s;
    constexpr std::size_t changes = 2 * 20 + 8;
    std::vector<int> moves;
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (moves.size() < changes && std::chrono::steady_clock::now() < end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        const auto next = viewer.waitForChange(frame, left);
        if (!next)
            break;
        moves.push_back(framesMoved(frame, *next));
        frame = *next;
    }
    ASSERT_EQ(moves.size(), changes) << "too few frame changes to be the fastest speed";
    EXPECT_TRUE(viewer.waitForFastTurning(frame, 1)) << "the joint did not keep turning forwards";
}

TEST(MouseSpeedTest, movesOnlySpeedUpAndLeaveAStandingJointStanding)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    int frame = stopTheJoint(viewer);
    ASSERT_FALSE(testing::Test::HasFailure());

    // Outside manual mode a move sets the speed and nothing else, in every direction.
    for (const auto &[x, y] : {std::pair{500, 250}, {600, 300}, {400, 200}, {450, 350}})
        viewer.moveMouse(x, y);
    EXPECT_EQ(viewer.waitForChange(frame, 1500ms), std::nullopt)
        << "a mouse move started the joint";

    // Now at the fastest speed, a step command is carried out on the next tick as ever.
    viewer.key("slash");
    viewer.waitForMoves(frame, {{-1}}, fastSteadyFor);
}

struct Step
{
    const char *name;
    int dx, dy; // pixels
    int frames; // frames moved
};

TEST(ManualModeTest, clickThenEachMoveStepsTheJointByHandUntilTheSecondClick)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    // From a standstill, each step shows as a move of its own, which the test waits for before
    // the next move, so that no two moves fall between the same two ticks.
    int frame = stopTheJoint(viewer);
    ASSERT_FALSE(testing::Test::HasFailure());

    int x = 300, y = 200;
    viewer.moveMouse(x, y);
    viewer.click();
    const Step steps[] = {
        {"right", 30, 0, 1},  {"down", 0, 30, 1}, {"right again", 30, 0, 1},
        {"left", -30, 0, -1}, {"up", 0, -30, -1}, {"down and right", 20, 20, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        x += step.dx;
        y += step.dy;
        viewer.moveMouse(x, y);
        viewer.waitForMoves(frame, {{step.frames}}, fastSteadyFor);
        ASSERT_FALSE(testing::Test::HasFailure());
    }

    // Away from where the first click was, so that the two cannot pair into a double-click. The
    // standstill that the first click interrupted comes back, and moves set the speed again.
    viewer.click();
    viewer.moveMouse(x + 30, y);
    EXPECT_EQ(viewer.waitForChange(frame, fastSteadyFor), std::nullopt)
        << "a move after the second click stepped the joint";
    EXPECT_TRUE(viewer.process().running());
}

TEST(ManualModeTest, secondClickPutsBackTheTurningThatTheFirstSaved)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    int frame = viewer.waitUntilTurning();

    // Turning backwards, which a click must save and a second click bring back.
    viewer.key("minus");
    viewer.waitForMoves(frame, afterLateTicks(1, {-2}));
    ASSERT_FALSE(testing::Test::HasFailure());
    viewer.moveMouse(300, 200);
    viewer.click();

    // Keys work in manual mode as ever: turning forwards now, which only the second click's
    // putting back can undo.
    viewer.key("comma");
    ASSERT_TRUE(viewer.waitForFastTurning(frame, 1)) << "the joint did not turn forwards";

    // Away from where the first click was, so that the two cannot pair into a double-click.
    viewer.moveMouse(420, 260);
    viewer.click();
    EXPECT_TRUE(viewer.waitForFastTurning(frame, -1))
        << "the joint did not resume turning backwards";
    EXPECT_TRUE(viewer.process().running());
}

} // namespace
