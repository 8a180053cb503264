// The joint turning on its own: which frames the real window shows, in which order.

#include "viewersession.h"

#include <gtest/gtest.h>

namespace {

TEST(FramesTest, firstTickShowsFrameTwoAndEachLaterTickTheNextFrame)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;

    // Until the first tick the picture box shows no frame at all.
    int frame = viewer.waitForAnyFrame();
    EXPECT_EQ(frame, 2);
    for (int ticks = 0; ticks < 4; ++ticks) {
        const auto next = viewer.waitForChange(frame);
        ASSERT_TRUE(next) << "the joint stopped at frame " << frame;
        EXPECT_EQ(framesMoved(frame, *next), 1) << "frame " << frame << " then " << *next;
        frame = *next;
    }
}

} // namespace
