#pragma once

#include "rgbimage.h"
#include "silhouette.h"

#include <cstdint>
#include <string>
#include <vector>

// The eight committed frame pictures, read once for all tests of a run.
struct CommittedFrames
{
    static constexpr int count = 8;
    static const std::vector<std::uint8_t> &stream(int frame); // frame 1 … 8
    static const RgbImage &picture(int frame);
    static const Silhouette &silhouette(int frame);
    // The part of the far shaft that nothing hides in that frame.
    static const Silhouette &farShaftSilhouette(int frame);
    static std::string path(const std::string &name);
};
