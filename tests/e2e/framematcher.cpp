#include "framematcher.h"

#include "description.h"
#include "fileio.h"
#include "picture.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Every second column and row of the band is plenty to tell eight frames apart.
constexpr int sampleStep = 2;
constexpr std::size_t maxSamples = 400;
// A pixel tells frames apart when some channel differs this much between two of them.
constexpr int telling = 24;
// A grab matches a frame when it is this close to it and every other frame is far off. The
// program draws the decoded frames unscaled, so the match is all but exact.
constexpr double closeEnough = 6.0;
constexpr double farEnough = 24.0;

std::array<forms::PictureRef, FrameMatcher::frameCount> storedFrames(const std::string &path)
{
    const auto window = forms::readDescription(readFile(path));
    std::array<forms::PictureRef, FrameMatcher::frameCount> frames;
    for (const auto &control : window.controls) {
        if (control.type != forms::ControlType::Image || !control.arrayIndex)
            continue;
        const int index = *control.arrayIndex;
        if (index >= 1 && index <= FrameMatcher::frameCount)
            frames[static_cast<std::size_t>(index - 1)] = forms::decodeJpeg(control.picture);
    }
    for (const auto &frame : frames)
        if (!frame)
            throw std::runtime_error(path + " does not hold all eight frames");
    return frames;
}

} // namespace

FrameMatcher::FrameMatcher(const std::string &descriptionPath)
{
    const auto frames = storedFrames(descriptionPath);
    // Whether the frames differ at a pixel of the window, and its colour in each frame.
    auto sampleAt = [&](int x, int y) {
        Sample sample{x, y, {}};
        std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const QRgb rgb = frames[f]->pixel(x - pictureInset, y - pictureInset);
            const std::array<int, 3> c{qRed(rgb), qGreen(rgb), qBlue(rgb)};
            for (std::size_t k = 0; k < 3; ++k) {
                sample.rgb[f][k] = static_cast<std::uint8_t>(c[k]);
                low[k] = std::min(low[k], c[k]);
                high[k] = std::max(high[k], c[k]);
            }
        }
        bool tells = false;
        for (std::size_t k = 0; k < 3; ++k)
            tells = tells || high[k] - low[k] >= telling;
        return tells ? std::optional<Sample>(sample) : std::nullopt;
    };

    // The band with the most telling pixels.
    std::vector<int> tellingInRow(windowHeight, 0);
    for (int y = pictureInset; y < windowHeight; y += sampleStep)
        for (int x = pictureInset; x < windowWidth; x += sampleStep)
            tellingInRow[static_cast<std::size_t>(y)] += sampleAt(x, y).has_value();
    int best = -1;
    for (int top = pictureInset; top + bandHeight <= windowHeight; ++top) {
        int count = 0;
        for (int y = top; y < top + bandHeight; ++y)
            count += tellingInRow[static_cast<std::size_t>(y)];
        if (count > best) {
            best = count;
            m_bandTop = top;
        }
    }
    for (int y = m_bandTop; y < m_bandTop + bandHeight; y += sampleStep) {
        for (int x = pictureInset; x < windowWidth; x += sampleStep) {
            if (auto sample = sampleAt(x, y)) {
                sample->y -= m_bandTop;
                m_samples.push_back(*sample);
            }
        }
    }
    if (m_samples.empty())
        throw std::runtime_error("the eight frames are all alike");
    // A few hundred pixels, spread over the band, tell the frames apart as well as thousands
    // and keep a look quick on a loaded machine.
    if (m_samples.size() > maxSamples) {
        std::vector<Sample> spread;
        for (std::size_t i = 0; i < maxSamples; ++i)
            spread.push_back(m_samples[i * m_samples.size() / maxSamples]);
        m_samples = std::move(spread);
    }
}

std::array<double, FrameMatcher::frameCount> FrameMatcher::distances(XImageData &grab) const
{
    const std::array<unsigned long, 3> masks{grab.red_mask, grab.green_mask, grab.blue_mask};
    std::array<int, 3> shifts{};
    for (std::size_t k = 0; k < 3; ++k)
        shifts[k] = masks[k] ? std::countr_zero(masks[k]) : 0;
    std::array<double, frameCount> sums{};
    for (const auto &sample : m_samples) {
        const unsigned long pixel = XGetPixel(&grab, sample.x, sample.y);
        std::array<int, 3> c;
        for (std::size_t k = 0; k < 3; ++k)
            c[k] = static_cast<int>((pixel & masks[k]) >> shifts[k]);
        for (std::size_t f = 0; f < frameCount; ++f)
            for (std::size_t k = 0; k < 3; ++k)
                sums[f] += std::abs(c[k] - sample.rgb[f][k]);
    }
    for (auto &sum : sums)
        sum /= static_cast<double>(m_samples.size() * 3);
    return sums;
}

std::optional<int> FrameMatcher::identify(XImageData &grab) const
{
    const auto d = distances(grab);
    const auto best = std::min_element(d.begin(), d.end());
    double second = 255.0;
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it != best)
            second = std::min(second, *it);
    if (*best > closeEnough || second < farEnough)
        return std::nullopt;
    return static_cast<int>(best - d.begin()) + 1;
}
