#pragma once

#include "framematcher.h"
#include "runningviewer.h"
#include "virtualdisplay.h"

// One run of the viewer on a display of its own, optionally under a window manager. Members
// end in reverse order: the program first, then the window manager and the X server.
class ViewerSession
{
public:
    explicit ViewerSession(VirtualDisplay::WindowManager manager
                           = VirtualDisplay::WindowManager::none)
        : display(manager)
        , viewer(display, frames())
    {}

    // The frames that the build stored in the program, decoded once per test program.
    static const FrameMatcher &frames()
    {
        static const FrameMatcher matcher(KOVREL_DESCRIPTION_PATH);
        return matcher;
    }

    VirtualDisplay display;
    RunningViewer viewer;
};

#include <cstddef>
#include <vector>

// How many frames the joint moved from frame `from` to frame `to`, forwards positive, taken the
// short way round the loop of eight: 1 is one forward (8 to 1 too), -1 one back, -2 two back.
inline int framesMoved(int from, int to)
{
    const int forward = ((to - from) % 8 + 8) % 8;
    return forward > 4 ? forward - 8 : forward;
}

// Ticks that may pass between giving an input (a key, a mouse move) and the program reading it,
// on a busy machine.
inline constexpr std::size_t lateTicks = 6;

// The ways the frames may move from an input on: a few ticks as the joint was going, `step`
// frames each (0 for a standing joint, which shows nothing meanwhile), then `expected`.
inline RunningViewer::Ways afterLateTicks(int step, const std::vector<int> &expected)
{
    RunningViewer::Ways ways;
    for (std::size_t late = 0; late <= (step == 0 ? 0 : lateTicks); ++late) {
        std::vector<int> way(late, step);
        way.insert(way.end(), expected.begin(), expected.end());
        ways.push_back(way);
    }
    return ways;
}

// Waits until the joint turns as the program starts it, then stops it with "/", which steps
// such a joint one frame back (no tick of its own does that) and leaves it standing; returns the
// frame where it stands.
inline int stopTheJoint(RunningViewer &viewer)
{
    int frame = viewer.waitUntilTurning();
    viewer.key("slash");
    viewer.waitForMoves(frame, afterLateTicks(1, {-1}));
    return frame;
}
