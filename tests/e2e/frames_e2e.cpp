// The joint turning on its own: which frames the real window shows, in which order.

#include "viewersession.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FramesTest, firstTickShowsFrameTwoAndEachLaterTickTheNextFrame)
{
    ViewerSession session;
    RunningViewer &viewer = session.viewer;

    // Until the first tick the picture box shows no frame at all. Activation stores frame 1
    // first and lets waiting events run after each frame, so a tick that comes meanwhile, as it
    // may on a busy machine, shows frame 1; the first tick after activation shows frame 2, and
    // each later tick the next frame.
    int frame = viewer.waitForAnyFrame();
    ASSERT_TRUE(frame == 1 || frame == 2) << "the first frame shown was frame " << frame;
    const std::size_t ticks = frame == 1 ? 5 : 4;
    viewer.waitForMoves(frame, {std::vector<int>(ticks, 1)});
}

} // namespace
