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

#include <vector>

// How many frames the joint moved from frame `from` to frame `to`, forwards positive, taken the
// short way round the loop of eight: 1 is one forward (8 to 1 too), -1 one back, -2 two back.
inline int framesMoved(int from, int to)
{
    const int forward = ((to - from) % 8 + 8) % 8;
    return forward > 4 ? forward - 8 : forward;
}

// The frames moved at each change in `frames` (frames shown one after another, repeats
// allowed), starting from frame `from`.
inline std::vector<int> movesBetween(int from, const std::vector<int> &frames)
{
    std::vector<int> moves;
    for (const int f : frames) {
        if (f != from)
            moves.push_back(framesMoved(from, f));
        from = f;
    }
    return moves;
}
