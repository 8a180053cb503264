#pragma once

#include <numbers>

// The phase of the joint in each frame. The yokes have three tubes, so a third of a turn
// brings the same picture back: eight steps of 15 degrees make a seamless loop.
struct FramePhase
{
    static constexpr int frameCount = 8;
    static constexpr double period = 2 * std::numbers::pi / 3;
    static constexpr double step = period / frameCount;
    static constexpr double first = std::numbers::pi / 6; // radians; sets the pose of frame 1

    static constexpr double ofFrame(int frame) { return first + (frame - 1) * step; }
};
