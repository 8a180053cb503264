// The window starts the joint turning when it is first shown, and only then: under a window
// manager, moving the focus to another window and back leaves a standing joint standing.

#include "viewersession.h"
#include "waituntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

constexpr auto steadyFor = 1500ms;

// A plain window of another client, to take the focus from the viewer.
class OtherWindow
{
public:
    explicit OtherWindow(VirtualDisplay &display)
        : m_x(XOpenDisplay(display.name().c_str()))
    {
        if (!m_x)
            throw std::runtime_error("cannot connect to " + display.name());
        m_window = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 200, 100, 0, 0, 0);
        XStoreName(m_x, m_window, "another window");
        XMapWindow(m_x, m_window);
        XFlush(m_x);
    }
    ~OtherWindow() { XCloseDisplay(m_x); }
    OtherWindow(const OtherWindow &) = delete;
    OtherWindow &operator=(const OtherWindow &) = delete;

    XWindowId id() const { return m_window; }

private:
    Display *m_x;
    Window m_window;
};

TEST(ActivationTest, focusAwayAndBackLeavesAStandingJointStanding)
{
    ViewerSession session(VirtualDisplay::WindowManager::openbox);
    VirtualDisplay &display = session.display;
    RunningViewer &viewer = session.viewer;
    const XWindowId root = DefaultRootWindow(display.x());
    // Active for the window manager, and holding the keyboard.
    const auto activeIs = [&](XWindowId window) {
        return waitUntil([&] {
            const auto active = display.cardinalProperty(root, "_NET_ACTIVE_WINDOW");
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display.x(), &focus, &revert);
            return !active.empty() && static_cast<XWindowId>(active[0]) == window
                   && focus == window;
        });
    };

    int frame = stopTheJoint(viewer);
    ASSERT_FALSE(HasFailure());

    OtherWindow other(display);
    display.run({"xdotool", "windowactivate", "--sync", std::to_string(other.id())});
    ASSERT_TRUE(activeIs(other.id())) << "the other window never became active";
    // Typed into the other window, the key must not reach the viewer; watching for that also
    // gives the viewer time to learn that it is no longer active.
    viewer.key("slash");
    EXPECT_EQ(viewer.waitForChange(frame, steadyFor), std::nullopt)
        << "a key for another window moved the joint";

    display.run({"xdotool", "windowactivate", "--sync", std::to_string(viewer.window())});
    ASSERT_TRUE(activeIs(viewer.window())) << "the viewer never became active again";
    EXPECT_EQ(viewer.waitForChange(frame, steadyFor), std::nullopt)
        << "the joint started turning again";
    // The picture box has the keys again: one step back, and the joint stays there.
    viewer.key("slash");
    viewer.waitForMoves(frame, {{-1}}, steadyFor);
}

} // namespace
