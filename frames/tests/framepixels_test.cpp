// What the committed frames show: black background, the model where its silhouette says,
// the parts that stand still unchanged, and eight different phases.
//
// "Outside the model" comes from the silhouette rendered with each frame from the same scene
// (frames/mask). It is grown by a few pixels before testing, because 4:2:0 chroma shares one
// colour sample among 2 × 2 pixels and the decoder's upsampling spreads it one pixel more.

#include "committedframes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int blackTolerance = 4; // with all-one quantisation the decoding error is tiny
constexpr int chromaSpread = 3;

int brightest(const RgbImage &picture, int x, int y)
{
    const auto *p = picture.pixel(x, y);
    return std::max({p[0], p[1], p[2]});
}

struct Rect
{
    int x0, y0, x1, y1; // inclusive, frame coordinates
};

struct Region
{
    const char *name;
    Rect rect;
};

std::string regionName(const testing::TestParamInfo<Region> &info)
{
    return info.param.name;
}

std::string frameName(const testing::TestParamInfo<int> &info)
{
    return "frame" + std::to_string(info.param);
}

} // namespace

class FramePixels : public testing::TestWithParam<int>
{
};

TEST_P(FramePixels, EveryPixelOutsideTheModelIsBlack)
{
    const RgbImage &picture = CommittedFrames::picture(GetParam());
    const Silhouette model = CommittedFrames::silhouette(GetParam()).grown(chromaSpread);
    ASSERT_EQ(model.width(), picture.width());
    ASSERT_EQ(model.height(), picture.height());
    int stray = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!model.covers(x, y) && brightest(picture, x, y) > blackTolerance && ++stray <= 5)
                ADD_FAILURE() << "background pixel (" << x << ", " << y << ") is "
                              << brightest(picture, x, y);
    EXPECT_EQ(stray, 0);
}

TEST_P(FramePixels, TheModelIsLitWhereItsSilhouetteLies)
{
    // Away from its outline the model is never black (its darkest shade is half brightness;
    // only 4:2:0 chroma at an edge between two colours can pull a pixel down to dark grey),
    // so a silhouette that does not belong to this picture shows up here.
    const RgbImage &picture = CommittedFrames::picture(GetParam());
    const Silhouette &model = CommittedFrames::silhouette(GetParam());
    int dark = 0;
    int inside = 0;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x) {
            bool interior = true;
            for (int v = -2; v <= 2 && interior; ++v)
                for (int u = -2; u <= 2 && interior; ++u)
                    interior = model.covers(x + u, y + v);
            if (!interior)
                continue;
            ++inside;
            if (brightest(picture, x, y) <= blackTolerance)
                ++dark;
        }
    EXPECT_GT(inside, 50000);
    EXPECT_LT(dark, inside / 1000) << dark << " dark pixels inside the model";
}

INSTANTIATE_TEST_SUITE_P(Committed, FramePixels, testing::Range(1, CommittedFrames::count + 1),
                         frameName);

// Bands that the model never reaches, checked without the silhouette: the frame's border and
// the columns where the two views meet.
class FrameBlackBand : public testing::TestWithParam<Region>
{
};

TEST_P(FrameBlackBand, IsBlackInEveryFrame)
{
    const Rect r = GetParam().rect;
    for (int f = 1; f <= CommittedFrames::count; ++f) {
        const RgbImage &picture = CommittedFrames::picture(f);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                ASSERT_LE(brightest(picture, x, y), blackTolerance)
                    << "frame " << f << " at (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, FrameBlackBand,
                         testing::Values(Region{"LeftEdge", {0, 0, 7, 499}},
                                         Region{"RightEdge", {992, 0, 999, 499}},
                                         Region{"TopEdge", {0, 0, 999, 7}},
                                         Region{"BottomEdge", {0, 492, 999, 499}},
                                         Region{"WhereTheViewsMeet", {490, 0, 505, 499}}),
                         regionName);

// Parts that stand still look the same in every frame.
class FrameStillPart : public testing::TestWithParam<Region>
{
};

TEST_P(FrameStillPart, IsTheSameInAllEight)
{
    const Rect r = GetParam().rect;
    const RgbImage &first = CommittedFrames::picture(1);
    for (int f = 2; f <= CommittedFrames::count; ++f) {
        const RgbImage &other = CommittedFrames::picture(f);
        int worst = 0;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(first.pixel(x, y)[c] - other.pixel(x, y)[c]));
        EXPECT_LE(worst, blackTolerance) << "frame " << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, FrameStillPart,
                         testing::Values(Region{"NearEndFaceRightEyeView", {48, 82, 100, 134}},
                                         Region{"NearEndFaceLeftEyeView", {552, 82, 604, 134}}),
                         regionName);

TEST(FrameFarShaft, ShowsTheSameWhereverNothingPassesInFront)
{
    // The far shaft turns about its own axis, so a pixel of it that no moving part covers
    // looks the same in every frame where it shows. Pixels near the edge of its visible part
    // in a frame are left out there: antialiasing blends in whatever passes close by, and
    // 4:2:0 chroma one pixel more.
    constexpr int margin = chromaSpread;
    const auto visible = [](int f, int x, int y) {
        for (int v = -margin; v <= margin; ++v)
            for (int u = -margin; u <= margin; ++u)
                if (!CommittedFrames::farShaftSilhouette(f).covers(x + u, y + v))
                    return false;
        return true;
    };
    const RgbImage &first = CommittedFrames::picture(1);
    int compared[2] = {0, 0}; // left view, right view
    for (int y = margin; y < first.height() - margin; ++y)
        for (int x = margin; x < first.width() - margin; ++x) {
            int reference = 0;
            for (int f = 1; f <= CommittedFrames::count; ++f) {
                if (!visible(f, x, y))
                    continue;
                if (reference == 0) {
                    reference = f;
                    continue;
                }
                ++compared[x < first.width() / 2 ? 0 : 1];
                const auto *a = CommittedFrames::picture(reference).pixel(x, y);
                const auto *b = CommittedFrames::picture(f).pixel(x, y);
                for (int c = 0; c < 3; ++c)
                    ASSERT_LE(std::abs(a[c] - b[c]), blackTolerance)
                        << "frames " << reference << " and " << f << " at (" << x << ", " << y
                        << ")";
            }
        }
    // Enough of the shaft's end shows in both views for the comparison to mean something.
    EXPECT_GT(compared[0], 1000) << "left view";
    EXPECT_GT(compared[1], 1000) << "right view";
}

TEST(FrameSequence, NoTwoFramesAreAlike)
{
    for (int a = 1; a <= CommittedFrames::count; ++a)
        for (int b = a + 1; b <= CommittedFrames::count; ++b) {
            const RgbImage &pa = CommittedFrames::picture(a);
            const RgbImage &pb = CommittedFrames::picture(b);
            int differing = 0;
            for (size_t i = 0; i < pa.data().size(); i += 3)
                if (std::abs(pa.data()[i] - pb.data()[i])
                        + std::abs(pa.data()[i + 1] - pb.data()[i + 1])
                        + std::abs(pa.data()[i + 2] - pb.data()[i + 2])
                    > 60)
                    ++differing;
            EXPECT_GT(differing, 2000) << "frames " << a << " and " << b;
        }
}

// What the parts that a viewer sees first look like: found by colour, each in the place where
// the pictures show it. A part turned away from the light is half as bright in the same hue,
// so "lit" keeps every shade and drops the antialiased rims, which mix in their neighbours.
namespace {

constexpr int lit = 110;

bool isWhite(const std::uint8_t *c)
{
    return std::min({c[0], c[1], c[2]}) >= lit
           && std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < 20;
}

bool isCyan(const std::uint8_t *c)
{
    return c[0] < 40 && c[1] >= lit && std::abs(c[1] - c[2]) < 20;
}

int countIn(const RgbImage &picture, Rect r, bool (*hue)(const std::uint8_t *))
{
    int n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            n += hue(picture.pixel(x, y));
    return n;
}

bool inAllFrames(int x, int y, bool (*hue)(const std::uint8_t *))
{
    for (int f = 1; f <= CommittedFrames::count; ++f)
        if (!hue(CommittedFrames::picture(f).pixel(x, y)))
            return false;
    return true;
}

} // namespace

TEST(FrameFarYoke, FrameOneShowsAWhiteStubAtTheBottom)
{
    // Its end lies near (290, 440) of the left view, well below the joint's centre, and a few
    // pixels further left in the right view, the eye's view from the other side.
    const RgbImage &first = CommittedFrames::picture(1);
    EXPECT_GT(countIn(first, {265, 405, 335, 445}, isWhite), 800) << "left view";
    EXPECT_GT(countIn(first, {755, 405, 825, 445}, isWhite), 800) << "right view";
}

TEST(FrameFarYoke, SpreadsRoundTheJointInEveryFrame)
{
    // Three white tubes a third of a turn apart: white shows in each quarter of the view around
    // the joint's centre, (265, 280), in every frame.
    const Rect quarters[]
        = {{265, 280, 499, 499}, {0, 280, 264, 499}, {0, 0, 264, 279}, {265, 0, 499, 279}};
    for (int f = 1; f <= CommittedFrames::count; ++f)
        for (const Rect &q : quarters)
            EXPECT_GT(countIn(CommittedFrames::picture(f), q, isWhite), 300)
                << "frame " << f << ", quarter from (" << q.x0 << ", " << q.y0 << ")";
}

TEST(FrameFarShaft, OnlyItsEndShowsAtTheUpperRight)
{
    // What is white in all eight frames, in the left view's upper right half, is the end of
    // the far shaft, which turns about its own axis; it stays a small patch, not a long bar.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 280; ++y)
        for (int x = 265; x < 500; ++x)
            if (inAllFrames(x, y, isWhite))
                ++(x >= 330 && x <= 400 && y >= 70 && y <= 160 ? inside : outside);
    EXPECT_GT(inside, 300);
    EXPECT_EQ(outside, 0);
}

TEST(FrameNearShaft, BodyRunsFromTheEndFaceTowardTheCentre)
{
    // Cyan in every frame: the shaft, which stands still while the cyan tubes move. Its body
    // reaches beyond the end face to about (160, 190) of the left view.
    int reached = 0;
    for (int y = 170; y < 200; ++y)
        for (int x = 140; x < 175; ++x)
            reached += inAllFrames(x, y, isCyan);
    EXPECT_GT(reached, 300);
}
