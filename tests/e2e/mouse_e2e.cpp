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

// The direction that nearly every change shows. Changes seen by close looks at the window move
// one or two frames; one that slipped through still cannot turn the count.
struct Directions
{
    int forwards = 0, backwards = 0;
};

Directions directions(const std::vector<int> &moves)
{
    Directions d;
    for (const int m : moves) {
        d.forwards += m >= 1 && m <= 3;
        d.backwards += m >= -3 && m <= -1;
    }
    return d;
}

TEST(MouseSpeedTest, aMoveOverThePictureMakesTheJointTurnFast)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    int frame = viewer.waitForAnyFrame();
    viewer.moveMouse(500, 250);

    // At the start-up speed the joint changes frame twice a second, so it could not show this
    // many changes by the deadline; at the fastest speed they come well before it.
    constexpr std::size_t changes = 24;
    constexpr auto deadline = 6s;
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
    const std::vector<int> watched = viewer.closelyWatchedMoves(frame, 12);
    ASSERT_EQ(watched.size(), 12u) << "too few frame changes seen by close looks";
    const Directions d = directions(watched);
    EXPECT_GE(d.forwards, 3 * d.backwards + 3) << "the joint did not keep turning forwards";
}

TEST(MouseSpeedTest, movesOnlySpeedUpAndLeaveAStandingJointStanding)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    viewer.waitForAnyFrame();
    viewer.key("period");
    const int frame = viewer.waitUntilSteady(1500ms);

    // Outside manual mode a move sets the speed and nothing else, in every direction.
    for (const auto &[x, y] : {std::pair{500, 250}, {600, 300}, {400, 200}, {450, 350}})
        viewer.moveMouse(x, y);
    EXPECT_EQ(viewer.watchForChange(frame, 1500ms), std::nullopt)
        << "a mouse move started the joint";

    // Now at the fastest speed, a step command is carried out on the next tick as ever.
    viewer.key("slash");
    std::vector<int> frames;
    viewer.waitUntilSteady(fastSteadyFor, &frames);
    EXPECT_EQ(movesBetween(frame, frames), std::vector<int>{-1});
}

struct Step
{
    const char *name;
    int dx, dy; // pixels
    int frames; // frames moved
};

TEST(ManualModeTest, clickStepsByHandAndSecondClickResumesTheTurning)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
    int frame = viewer.waitForAnyFrame();

    // Turning backwards, which a click must save and a second click bring back.
    viewer.key("minus");
    const auto reversed = viewer.waitForChange(frame);
    ASSERT_TRUE(reversed);
    ASSERT_EQ(framesMoved(frame, *reversed), -2);
    frame = *reversed;

    int x = 300, y = 200;
    viewer.moveMouse(x, y);
    viewer.click();

    // The first move in manual mode stops the joint, which goes on turning until the program
    // reads the move.
    x += 30;
    viewer.moveMouse(x, y);
    std::vector<int> frames;
    frame = viewer.waitUntilSteady(fastSteadyFor);

    const Step steps[] = {
        {"right", 30, 0, 1},  {"down", 0, 30, 1}, {"right again", 30, 0, 1},
        {"left", -30, 0, -1}, {"up", 0, -30, -1}, {"down and right", 20, 20, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        x += step.dx;
        y += step.dy;
        viewer.moveMouse(x, y);
        frames.clear();
        const int stoppedAt = viewer.waitUntilSteady(fastSteadyFor, &frames);
        EXPECT_EQ(movesBetween(frame, frames), std::vector<int>{step.frames})
            << "from frame " << frame;
        frame = stoppedAt;
    }

    // Away from where the first click was, so that the two cannot pair into a double-click.
    viewer.click();
    const auto moves = viewer.closelyWatchedMoves(frame, 12);
    ASSERT_EQ(moves.size(), 12u) << "the joint did not resume turning";
    const Directions d = directions(moves);
    EXPECT_GE(d.backwards, 3 * d.forwards + 3) << "the joint did not resume turning backwards";
    EXPECT_TRUE(viewer.process().running());
}

} // namespace
