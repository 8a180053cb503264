#pragma once

#include "childprocess.h"
#include "framematcher.h"
#include "virtualdisplay.h"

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
    // Waits until the shown frame differs from `from` and returns the new frame; nothing if it
    // does not change within `timeout`.
    std::optional<int> waitForChange(int from,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until the shown frame has stayed the same for `quiet` and returns it, collecting in
    // `changes` every frame shown on the way; fails the test when it keeps changing.
    int waitUntilSteady(std::chrono::milliseconds quiet, std::vector<int> *changes = nullptr);
    // Watches a joint that turns at the fastest speed until `count` frame changes have been seen
    // by two looks close enough together that no more than two ticks can have come between them,
    // and returns them as frames moved, from `frame` on (which it updates). A slow look, on a
    // loaded machine, can miss ticks and make a turn forwards look like one backwards, as a
    // film makes a wheel turn back; only close looks tell the direction. Fewer when time runs out.
    std::vector<int> closelyWatchedMoves(int &frame, int count,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Watches `frame` for `duration`; returns the first other frame shown, if any.
    std::optional<int> watchForChange(int frame, std::chrono::milliseconds duration);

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
