#pragma once

#include "childprocess.h"
#include "framematcher.h"
#include "virtualdisplay.h"
#include "waituntil.h"

#include "xtypes.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The real kovrel program on a virtual display: started, found by its title, looked at through
// grabs of its window and steered with real input from xdotool. Ended with its display.
class RunningViewer
{
public:
    RunningViewer(VirtualDisplay &display, const FrameMatcher &frames);

    XWindowId window() const { return m_window; }
    ChildProcess &process() { return m_process; }

    // Where the window's inner area lies on the screen, and its size.
    struct Geometry
    {
        int x, y, width, height;
    };
    Geometry geometry() const;

    // The frame (1 to 8) that the window shows now, if it shows one clearly.
    std::optional<int> shownFrame() const;

    // Waits until the window shows a frame and returns it; fails the test if it never does.
    int waitForAnyFrame();
    // Waits until the joint turns as activation starts it and returns the frame shown: until the
    // window shows a frame other than frame 1, which ticks that come while the window is still
    // being activated show (as they may on a busy machine). Keys typed before then could be
    // lost to activation.
    int waitUntilTurning();
    // Waits until the shown frame differs from `from` and returns the new frame; nothing if it
    // does not change within `timeout`. With a short timeout, it checks that a frame stays.
    std::optional<int> waitForChange(int from, std::chrono::milliseconds timeout = pollDeadline);

    // Ways the frames may move: each a list of frames moved at each change, in order.
    using Ways = std::vector<std::vector<int>>;
    // Follows the frame changes from `frame` (which it updates) until the frames moved make one
    // of `ways`, and returns them. With `thenStill`, it goes on until the frame has also stayed
    // put that long, the moves still making a whole way: a check at the end, never a wait before
    // a next step, as a viewer held up by a busy machine keeps its frame too. Fails the test as
    // soon as the moves fit no way, or when the joint stops short of every way.
    std::vector<int> waitForMoves(int &frame, const Ways &ways,
                                  std::chrono::milliseconds thenStill = {});
    // Watches a joint that turns at the fastest speed until nearly all of the last dozen frame
    // changes seen by close looks go in `direction` (1 forwards, -1 backwards), and returns
    // whether they did before `timeout`; `frame` becomes the frame seen last. Two looks are close
    // when no more than two ticks can have come between them: a slow look, on a loaded machine,
    // can miss ticks and make a turn forwards look like one backwards, as a film makes a wheel
    // turn back; only close looks tell the direction.
    bool waitForFastTurning(int &frame, int direction,
                            std::chrono::milliseconds timeout = std::chrono::seconds(60));

    // Input through the X server, as a user gives it. Keys and clicks go to the window that has
    // the focus, which is the viewer's.
    void key(const std::string &keysym);
    // Moves the pointer to (x, y) of the window's inner area.
    void moveMouse(int x, int y);
    void click();
    void doubleClick();

private:
    // The viewer's window once it is on the screen; 0 before.
    XWindowId findWindow() const;

    VirtualDisplay &m_display;
    const FrameMatcher &m_frames;
    ChildProcess m_process;
    XWindowId m_window = 0;
};
