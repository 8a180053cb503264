/*
 * Loads the committed test frames lazily. Each accessor fills a function-local static array on
 * first use, reading all eight at once, so later calls from any test return the same objects.
 * Pictures are decoded from the cached streams, and silhouettes come from PBM masks under the same
 * directory.
 */
#include "committedframes.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string CommittedFrames::path(const std::string &name)
{
    return std::string(KOVREL_FRAMES_DIR) + "/" + name;
}

const std::vector<std::uint8_t> &CommittedFrames::stream(int frame)
{
    // A file that cannot be opened throws out of this initializer. The static is then left
    // uninitialized, so the next call tries to read all eight again.
    static const auto streams = [] {
        std::array<std::vector<std::uint8_t>, count> s;
        for (int f = 1; f <= count; ++f) {
            std::ifstream in(path("frame" + std::to_string(f) + ".jpg"), std::ios::binary);
            if (!in)
                throw std::runtime_error("cannot read frame " + std::to_string(f));
            s[size_t(f - 1)].assign(std::istreambuf_iterator<char>(in), {});
        }
        return s;
    }();
    // at() throws std::out_of_range for a frame outside 1 to 8. Frame 0, for example, gives the
    // index size_t(-1).
    return streams.at(size_t(frame - 1));
}

const RgbImage &CommittedFrames::picture(int frame)
{
    static const auto pictures = [] {
        std::array<RgbImage, count> p;
        for (int f = 1; f <= count; ++f)
            p[size_t(f - 1)] = RgbImage::decodeJpeg(stream(f));
        return p;
    }();
    return pictures.at(size_t(frame - 1));
}

namespace {

// The prefix picks the mask set: "frame" reads mask/frame1.pbm through mask/frame8.pbm.
std::array<Silhouette, CommittedFrames::count> readSilhouettes(const std::string &prefix)
{
    std::array<Silhouette, CommittedFrames::count> s;
    for (int f = 1; f <= CommittedFrames::count; ++f)
        s[size_t(f - 1)] = Silhouette::readPbm(
            CommittedFrames::path("mask/" + prefix + std::to_string(f) + ".pbm"));
    return s;
}

} // namespace

const Silhouette &CommittedFrames::silhouette(int frame)
{
    static const auto silhouettes = readSilhouettes("frame");
    return silhouettes.at(size_t(frame - 1));
}

const Silhouette &CommittedFrames::farShaftSilhouette(int frame)
{
    static const auto silhouettes = readSilhouettes("farshaft");
    return silhouettes.at(size_t(frame - 1));
}
