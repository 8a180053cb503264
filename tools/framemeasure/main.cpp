// Measures the committed frames for the table in frames/README.md: black fraction, extent of
// the model, the near end face, offsets between the two views, stream sizes.
//
//   kovrel-framemeasure FRAMES_DIR
//
// Offsets are measured on the part they describe, found by its colour, never at a fixed point:
// any moving part may pass in front of a fixed point in some frame.

#include "rgbimage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int dark = 16; // a pixel no brighter than this in every channel counts as black
constexpr int viewWidth = 500;

int brightest(const RgbImage &p, int x, int y)
{
    const auto *c = p.pixel(x, y);
    return std::max({c[0], c[1], c[2]});
}

// The hues of the model, told apart by their channels. A part turned away from the light is
// half as bright, so 110 keeps every shade of a face and drops the antialiased rims, which
// are mixed with whatever lies beside them.
using Hue = std::function<bool(const std::uint8_t *)>;
constexpr int lit = 110;
constexpr int off = 40;
constexpr int even = 20;
const Hue cyan = [](const std::uint8_t *c) {
    return c[0] < off && c[1] >= lit && std::abs(c[1] - c[2]) < even;
};
const Hue yellow = [](const std::uint8_t *c) {
    return c[2] < off && c[0] >= lit && std::abs(c[0] - c[1]) < even;
};
const Hue white = [](const std::uint8_t *c) {
    return std::min({c[0], c[1], c[2]}) >= lit
           && std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < even;
};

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
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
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

struct Pixel
{
    int x, y;
};

// The pixels of the left view inside area that show hue in at least minFrames of the frames,
// less those in leaveOut. The near shaft, the centre body and the far shaft stand still,
// while every part that could hide them or be mistaken for them (a cyan tube, a yellow disc
// on a sleeve, a white tube) moves on by 15 degrees a frame; so pixels that keep the hue
// belong to the still parts. The centre body is hidden somewhere in some frame nearly
// everywhere, so it asks for fewer frames than the shafts.
std::vector<Pixel> stillPixels(const std::vector<RgbImage> &frames, const Hue &hue, Box area,
                               long minFrames, Box leaveOut = {})
{
    std::vector<Pixel> result;
    for (int y = area.y0; y <= area.y1; ++y)
        for (int x = area.x0; x <= area.x1; ++x)
            if (!leaveOut.contains(x, y)
                && std::count_if(frames.begin(), frames.end(), [&](const RgbImage &p) {
                       return hue(p.pixel(x, y));
                   }) >= minFrames)
                result.push_back({x, y});
    return result;
}

// How far the pixels lie in the right view along the same rows: x in the left view less x in
// the right view, where the colours match best over every frame in which a pixel shows the
// hue, refined to a tenth of a pixel by a parabola through the best three.
std::optional<double> offsetBetweenViews(const std::vector<RgbImage> &frames, const Hue &hue,
                                         const std::vector<Pixel> &pixels)
{
    constexpr int lowest = -20;
    constexpr int highest = 45;
    std::array<long, highest - lowest + 1> cost{};
    for (int d = lowest; d <= highest; ++d) {
        long sum = 0;
        for (const RgbImage &p : frames)
            for (const Pixel &q : pixels) {
                const int xr = q.x + viewWidth - d;
                if (xr < viewWidth || xr >= 2 * viewWidth)
                    return std::nullopt;
                if (!hue(p.pixel(q.x, q.y)))
                    continue;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(p.pixel(q.x, q.y)[c] - p.pixel(xr, q.y)[c]);
            }
        cost[size_t(d - lowest)] = sum;
    }
    const auto best = size_t(std::min_element(cost.begin(), cost.end()) - cost.begin());
    double fraction = 0;
    if (best > 0 && best + 1 < cost.size()) {
        const double a = double(cost[best - 1]);
        const double b = double(cost[best]);
        const double c = double(cost[best + 1]);
        if (a - 2 * b + c > 0)
            fraction = 0.5 * (a - c) / (a - 2 * b + c);
    }
    return double(best) + lowest + fraction;
}

std::vector<RgbImage> readFrames(const std::string &dir)
{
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
    return frames;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kovrel-framemeasure FRAMES_DIR\n");
        return 2;
    }
    const std::vector<RgbImage> frames = readFrames(argv[1]);

    Box left;
    Box right;
    for (const RgbImage &p : frames)
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x)
                if (brightest(p, x, y) > dark)
                    (x < viewWidth ? left : right).add(x % viewWidth, y);
    std::printf("model, left view: x %d-%d, y %d-%d; right view: x %d-%d, y %d-%d\n", left.x0,
                left.x1, left.y0, left.y1, right.x0, right.x1, right.y0, right.y1);

    const RgbImage &first = frames.front();
    const Box faceL = flatRegion(first, 74, 108);
    const Box faceR = flatRegion(first, 578, 108);
    const double faceLx = (faceL.x0 + faceL.x1) / 2.0;
    const double faceRx = (faceR.x0 + faceR.x1) / 2.0 - viewWidth;
    std::printf("end face, left view: %d x %d centred (%.0f, %.0f); right view: %d x %d centred "
                "(%.0f, %.0f)\n",
                faceL.x1 - faceL.x0 + 1, faceL.y1 - faceL.y0 + 1, faceLx,
                (faceL.y0 + faceL.y1) / 2.0, faceR.x1 - faceR.x0 + 1, faceR.y1 - faceR.y0 + 1,
                faceRx, (faceR.y0 + faceR.y1) / 2.0);
    std::printf("offset between views at the near end face: %+.1f px (its centres)\n",
                faceLx - faceRx);

    // The areas only bound the search; what is measured is the still pixels of the hue in them.
    Box faceAndRim = faceL;
    faceAndRim.x0 -= 2;
    faceAndRim.y0 -= 2;
    faceAndRim.x1 += 2;
    faceAndRim.y1 += 2;
    const struct
    {
        const char *name;
        const Hue &hue;
        Box area;
        long minFrames;
        Box leaveOut;
    } parts[] = {
        {"the near shaft's body (cyan in every frame, less the end face)",
         cyan,
         {20, 40, 240, 260},
         8,
         faceAndRim},
        {"the yellow centre body (yellow in half the frames)", yellow, {180, 180, 360, 380}, 4, {}},
        {"the far shaft's end (white in every frame)", white, {300, 10, 480, 200}, 8, {}},
    };
    // The far yoke: where its white parts lie around the joint's centre in each frame, and
    // frame 1's stub at the bottom (the white pixels below y 380).
    constexpr double centreX = 265;
    constexpr double centreY = 280;
    for (size_t f = 0; f < frames.size(); ++f) {
        Box all;
        Box low;
        std::array<long, 12> sectors{}; // 30 degrees each, clockwise from the right
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < viewWidth; ++x)
                if (white(frames[f].pixel(x, y))) {
                    all.add(x, y);
                    if (y > 380)
                        low.add(x, y);
                    const double a = std::atan2(y - centreY, x - centreX) * 180 / 3.14159265358979;
                    ++sectors[size_t(int(a + 360) % 360 / 30)];
                }
        std::printf("frame %zu white, left view: x %d-%d, y %d-%d; sectors of 30 degrees with 200+ "
                    "white pixels:",
                    f + 1, all.x0, all.x1, all.y0, all.y1);
        for (size_t i = 0; i < sectors.size(); ++i)
            if (sectors[i] >= 200)
                std::printf(" %zu", i * 30);
        if (low.x1 >= 0)
            std::printf("; below y 380: x %d-%d, y %d-%d", low.x0, low.x1, low.y0, low.y1);
        std::printf("\n");
    }

    // Frame 1's stub at the bottom: its flat end face, evenly lit, found from the middle of the
    // white pixels below y 400.
    {
        Box low;
        for (int y = 401; y < 500; ++y)
            for (int x = 0; x < viewWidth; ++x)
                if (white(first.pixel(x, y)))
                    low.add(x, y);
        if (low.x1 >= 0) {
            const Box face = flatRegion(first, (low.x0 + low.x1) / 2, (low.y0 + low.y1) / 2);
            std::printf("frame 1's stub at the bottom: end face %d x %d centred (%.0f, %.0f), "
                        "lowest white pixel at y %d\n",
                        face.x1 - face.x0 + 1, face.y1 - face.y0 + 1, (face.x0 + face.x1) / 2.0,
                        (face.y0 + face.y1) / 2.0, low.y1);
        }
    }

    for (const auto &part : parts) {
        const std::vector<Pixel> pixels
            = stillPixels(frames, part.hue, part.area, part.minFrames, part.leaveOut);
        Box where;
        for (const Pixel &q : pixels)
            where.add(q.x, q.y);
        const auto offset
            = pixels.size() < 30 ? std::nullopt : offsetBetweenViews(frames, part.hue, pixels);
        if (!offset) {
            std::printf("offset between views on %s: not found\n", part.name);
            continue;
        }
        std::printf("offset between views on %s: %+.1f px, %zu pixels within x %d-%d, y %d-%d\n",
                    part.name, *offset, pixels.size(), where.x0, where.x1, where.y0, where.y1);
    }
    return 0;
}
