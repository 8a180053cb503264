#pragma once

#include "xtypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Tells which of the eight frames a grab of the window shows. The frames are the ones that the
// build stored in the window description, decoded as the program decodes them; only pixels where
// the frames differ from one another are compared, so that frames on the same black background
// stay far apart. Only a band of rows where the frames differ most is looked at: a grab that
// small is quick, so that even at one frame per screen refresh every frame shown is seen.
class FrameMatcher
{
public:
    static constexpr int frameCount = 8;
    // The picture box's sunken frame: a frame picture starts this far in from the window's
    // top-left corner, and the window shows its columns 0..997 and rows 0..497.
    static constexpr int pictureInset = 2;
    static constexpr int windowWidth = 1000;
    static constexpr int windowHeight = 500;

    explicit FrameMatcher(const std::string &descriptionPath);

    // The rows of the window's inner area to grab: the full width, from bandTop() down.
    int bandTop() const { return m_bandTop; }
    static constexpr int bandHeight = 40;

    // The frame (1 to 8) that `grab` of the band shows, or nothing when it shows
    // none of them clearly (before the first tick, or half-way through a repaint).
    std::optional<int> identify(XImageData &grab) const;

    // How far each frame is from `grab`: the mean difference per colour channel, 0 to 255.
    std::array<double, frameCount> distances(XImageData &grab) const;

private:
    struct Sample
    {
        int x, y;
        std::array<std::array<std::uint8_t, 3>, frameCount> rgb;
    };
    std::vector<Sample> m_samples; // y counted from the band's top
    int m_bandTop = 0;
};
