// The window as the window system sees it: title, decorations, fixed size and place, on a bare
// X server and under a window manager.

#include "viewersession.h"
#include "waituntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using WindowManager = VirtualDisplay::WindowManager;

// Motif window manager hints: which fields are set, and the bits within them.
enum : long {
    // Each field has its own bits. The first two name which fields of the hint are set; the rest
    // are bits within the functions and decorations fields.
    hasFunctions = 1 << 0,
    hasDecorations = 1 << 1,
    functionAll = 1 << 0,
    functionMinimise = 1 << 3,
    functionMaximise = 1 << 4,
    functionClose = 1 << 5,
    decorationAll = 1 << 0,
    decorationMenu = 1 << 4,
    decorationMinimise = 1 << 5,
    decorationMaximise = 1 << 6,
};

// The spaces are part of the expected title and are compared exactly.
const std::string expectedTitle
    = "                  Kovrel CVJ (Constant Velocity Joint)                  shafts' angle:  "
      "from 0 (coaxial)  to  over 60 degrees (at 60 deg here)                      Use: Mouse , "
      ". / ESC";

class WindowTest : public testing::TestWithParam<WindowManager>
{
protected:
    // Declaration order matters: display and window read session, so session must be built first.
    // The window id is read once, when the fixture is built.
    ViewerSession session{GetParam()};
    VirtualDisplay &display = session.display;
    XWindowId window = session.viewer.window();
};

TEST_P(WindowTest, titleIsTheWholeTextWithEverySpace)
{
    // A length check on the literal itself, so that a space lost from the expected text fails here
    // rather than matching a shortened title.
    ASSERT_EQ(expectedTitle.size(), 184u);
    EXPECT_EQ(display.textProperty(window, "WM_NAME"), expectedTitle);
    EXPECT_EQ(display.textProperty(window, "_NET_WM_NAME"), expectedTitle);
}

TEST_P(WindowTest, asksForNoCloseMinimiseOrMaximise)
{
    const auto hints = display.cardinalProperty(window, "_MOTIF_WM_HINTS");
    ASSERT_GE(hints.size(), 3u) << "the window sets no Motif hints";
    // The hint's first three items are the flags, the functions field and the decorations field,
    // in that order.
    const long flags = hints[0], functions = hints[1], decorations = hints[2];
    // Without the functions field the window manager would offer every function.
    ASSERT_TRUE(flags & hasFunctions);
    // With the "all" bit set, the listed bits would mean functions taken away rather than offered.
    EXPECT_FALSE(functions & functionAll) << "all functions but the listed ones";
    EXPECT_FALSE(functions & functionClose);
    EXPECT_FALSE(functions & functionMinimise);
    EXPECT_FALSE(functions & functionMaximise);
    // The decorations field counts only when its flag is set; otherwise it is not checked.
    if (flags & hasDecorations) {
        EXPECT_FALSE(decorations & decorationAll);
        EXPECT_FALSE(decorations & decorationMenu);
        EXPECT_FALSE(decorations & decorationMinimise);
        EXPECT_FALSE(decorations & decorationMaximise);
    }
}

TEST_P(WindowTest, innerAreaIsOneFrameAndCannotBeResized)
{
    const auto at = session.viewer.geometry();
    EXPECT_EQ(at.width, 1000);
    EXPECT_EQ(at.height, 500);

    XSizeHints hints{};
    long supplied = 0;
    // The size must be pinned both ways: a minimum and a maximum that both equal 1000 x 500.
    ASSERT_TRUE(XGetWMNormalHints(display.x(), window, &hints, &supplied));
    ASSERT_TRUE(hints.flags & PMinSize);
    ASSERT_TRUE(hints.flags & PMaxSize);
    EXPECT_EQ(hints.min_width, 1000);
    EXPECT_EQ(hints.min_height, 500);
    EXPECT_EQ(hints.max_width, 1000);
    EXPECT_EQ(hints.max_height, 500);
}

TEST_P(WindowTest, windowIsCentredOnTheScreenFrameAndAll)
{
    // A window manager's frame (border and title bar) is part of the window that is centred;
    // with none, the inner area is the whole window.
    std::vector<long> frame{0, 0, 0, 0}; // left, right, top, bottom
    // Only a window manager sets frame extents, and it may do so late, so the test polls until all
    // four values are there.
    if (display.windowManager() != WindowManager::none) {
        ASSERT_TRUE(waitUntil([&] {
            frame = display.cardinalProperty(window, "_NET_FRAME_EXTENTS");
            return frame.size() == 4;
        })) << "the window manager never framed the window";
    }
    const int outerWidth = static_cast<int>(1000 + frame[0] + frame[1]);
    const int outerHeight = static_cast<int>(500 + frame[2] + frame[3]);
    // With no frame, left = (1280 − 1000) / 2 = 140 and top = (1024 − 500) / 2 = 262. With a frame
    // of 1, 1, 20, 1 the outer size is 1002 x 521, so left = 139 + 1 = 140 and top = 251 + 20 =
    // 271.
    const int left = (VirtualDisplay::screenWidth - outerWidth) / 2 + static_cast<int>(frame[0]);
    const int top = (VirtualDisplay::screenHeight - outerHeight) / 2 + static_cast<int>(frame[2]);
    // The window may be moved into place once its frame is known.
    RunningViewer::Geometry at{};
    const bool centred = waitUntil([&] {
        at = session.viewer.geometry();
        // One pixel of slack covers integer halving: an odd leftover space, such as 503, can be
        // split either way.
        return std::abs(at.x - left) <= 1 && std::abs(at.y - top) <= 1;
    });
    EXPECT_TRUE(centred) << "inner area at " << at.x << ", " << at.y << " instead of " << left
                         << ", " << top << " inside a frame of " << frame[0] << " + " << frame[1]
                         << " by " << frame[2] << " + " << frame[3];
}

// Not parameterised, because only a window manager publishes the allowed actions.
TEST(WindowUnderWindowManagerTest, offersNeitherResizeNorMaximise)
{
    ViewerSession session(WindowManager::openbox);
    std::vector<long> actions;
    // The list is empty until openbox has set it on the window.
    ASSERT_TRUE(waitUntil([&] {
        actions
            = session.display.cardinalProperty(session.viewer.window(), "_NET_WM_ALLOWED_ACTIONS");
        return !actions.empty();
    }));
    Display *x = session.display.x();
    for (const char *name : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                             "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
        // Compared as long, because cardinalProperty returns each 32-bit item as a long.
        const long atom = static_cast<long>(XInternAtom(x, name, False));
        EXPECT_EQ(std::count(actions.begin(), actions.end(), atom), 0) << name;
    }
}

// An empty prefix, so the generated names end in bareServer or underOpenbox after the test name.
INSTANTIATE_TEST_SUITE_P(, WindowTest, testing::Values(WindowManager::none, WindowManager::openbox),
                         [](const testing::TestParamInfo<WindowManager> &row) {
                             return row.param == WindowManager::none ? "bareServer"
                                                                     : "underOpenbox";
                         });

} // namespace
