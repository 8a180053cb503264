// Measures the committed frames for the table in frames/README.md: black fraction, extent of
// the model, the near end face, offsets between the two views, stream sizes.
//
//   kovrel-framemeasure FRAMES_DIR

#include "rgbimage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int dark = 16; // a pixel no brighter than this in every channel counts as black

int brightest(const RgbImage &p, int x, int y)
{
    const auto *c = p.pixel(x, y);
    return std::max({c[0], c[1], c[2]});
}

// Offset of the patch around (x, y) of the left view in the right view, along the same row:
// x in the left view less x in the right view.
int offsetBetweenViews(const RgbImage &p, int x, int y)
{
    constexpr int half = 7;
    long best = -1;
    int bestOffset = 0;
    for (int d = -20; d <= 45; ++d) {
        long cost = 0;
        for (int v = -half; v <= half; ++v)
            for (int u = -half; u <= half; ++u)
                for (int c = 0; c < 3; ++c)
                    cost += std::abs(p.pixel(x + u, y + v)[c] - p.pixel(x + u + 500 - d, y + v)[c]);
        if (best < 0 || cost < best) {
            best = cost;
            bestOffset = d;
        }
    }
    return bestOffset;
}

struct Box
{
    int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
    void add(int x, int y)
    {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// The evenly lit end face: the pixels of the seed's colour connected to it.
Box flatRegion(const RgbImage &p, int sx, int sy)
{
    const auto *seed = p.pixel(sx, sy);
    std::vector<bool> seen(size_t(p.width()) * size_t(p.height()));
    std::vector<std::pair<int, int>> todo{{sx, sy}};
    Box box;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= p.width() || y >= p.height())
            continue;
        const size_t i = size_t(y) * size_t(p.width()) + size_t(x);
        if (seen[i])
            continue;
        seen[i] = true;
        const auto *c = p.pixel(x, y);
        if (std::abs(c[0] - seed[0]) + std::abs(c[1] - seed[1]) + std::abs(c[2] - seed[2]) > 24)
            continue;
        box.add(x, y);
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return box;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kovrel-framemeasure FRAMES_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<RgbImage> frames;
    for (int f = 1; f <= 8; ++f) {
        std::ifstream in(dir + "/frame" + std::to_string(f) + ".jpg", std::ios::binary);
        const std::vector<std::uint8_t> s{std::istreambuf_iterator<char>(in), {}};
        frames.push_back(RgbImage::decodeJpeg(s));
        std::printf("frame %d: %zu bytes", f, s.size());
        long black = 0;
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x)
                black += brightest(frames.back(), x, y) <= dark;
        std::printf(", black %.1f %%\n", 100.0 * double(black) / 500000.0);
    }

    Box left;
    Box right;
    for (const RgbImage &p : frames)
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x)
                if (brightest(p, x, y) > dark)
                    (x < 500 ? left : right).add(x % 500, y);
    std::printf("model, left view: x %d-%d, y %d-%d; right view: x %d-%d, y %d-%d\n", left.x0,
                left.x1, left.y0, left.y1, right.x0, right.x1, right.y0, right.y1);

    const RgbImage &first = frames.front();
    const Box faceL = flatRegion(first, 74, 108);
    const Box faceR = flatRegion(first, 578, 108);
    std::printf("end face, left view: %d x %d centred (%.0f, %.0f); right view: %d x %d centred "
                "(%.0f, %.0f)\n",
                faceL.x1 - faceL.x0 + 1, faceL.y1 - faceL.y0 + 1, (faceL.x0 + faceL.x1) / 2.0,
                (faceL.y0 + faceL.y1) / 2.0, faceR.x1 - faceR.x0 + 1, faceR.y1 - faceR.y0 + 1,
                (faceR.x0 + faceR.x1) / 2.0 - 500, (faceR.y0 + faceR.y1) / 2.0);

    const struct
    {
        const char *name;
        int x, y;
    } places[] = {{"near shaft body", 130, 150},
                  {"joint centre", 265, 280},
                  {"far shaft end", 360, 124}};
    for (const auto &place : places)
        std::printf("offset between views at %s (%d, %d): %+d px\n", place.name, place.x, place.y,
                    offsetBetweenViews(first, place.x, place.y));

    return 0;
}
