// The joint is a real constant velocity joint: its parts stay connected, never run into each
// other, and both shafts turn by the same angle.

#include "clearance.h"
#include "framephase.h"
#include "jointmodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;
constexpr double exact = 1e-9;

std::string numbered(const char *name, int k)
{
    return name + std::to_string(k);
}

double distanceToLine(Vec3 p, Vec3 onLine, Vec3 direction)
{
    return norm(cross(p - onLine, normalized(direction)));
}

// Signed angle of v about axis, measured from reference; both taken across the axis.
double angleAbout(Vec3 axis, Vec3 reference, Vec3 v)
{
    const Vec3 a = reference - dot(reference, axis) * axis;
    const Vec3 b = v - dot(v, axis) * axis;
    return std::atan2(dot(cross(a, b), axis), dot(a, b));
}

double wrapped(double angle)
{
    return std::remainder(angle, 2 * pi);
}

struct Joint
{
    const char *name;
    const char *first;
    bool firstAtEnd; // the first part's last point, else its first point
    const char *second;
    bool secondAtEnd;
};

std::string jointName(const testing::TestParamInfo<Joint> &info)
{
    return info.param.name;
}

} // namespace

class JointConnection : public testing::TestWithParam<Joint>
{
};

TEST_P(JointConnection, HoldsInEveryPhase)
{
    const Joint j = GetParam();
    for (int step = 0; step < 360; ++step) {
        const JointModel model(step * degree);
        for (int k = 0; k < 3; ++k) {
            const Part &a = model.part(numbered(j.first, k));
            const Part &b = model.part(numbered(j.second, k));
            const Vec3 pa = j.firstAtEnd ? a.points.back() : a.points.front();
            const Vec3 pb = j.secondAtEnd ? b.points.back() : b.points.front();
            ASSERT_LT(norm(pa - pb), exact) << "phase " << step << " degrees, k = " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, JointConnection,
                         testing::Values(Joint{"NearTubeToConnector", "nearTube", true, "connector",
                                               false},
                                         Joint{"ConnectorToLink", "connector", true, "link", false},
                                         Joint{"LinkToGuide", "link", true, "guide", false},
                                         Joint{"FarTubeToStub", "farTube", true, "stub", false}),
                         jointName);

struct Slide
{
    const char *name;
    const char *bar;
    const char *sleeve;
};

std::string slideName(const testing::TestParamInfo<Slide> &info)
{
    return info.param.name;
}

class JointSlide : public testing::TestWithParam<Slide>
{
};

TEST_P(JointSlide, BarRunsRightThroughItsSleeveInEveryPhase)
{
    constexpr double overhang = 0.02; // the bar sticks out of both ends of the sleeve
    for (int step = 0; step < 720; ++step) {
        const JointModel model(step * 0.5 * degree);
        for (int k = 0; k < 3; ++k) {
            const Part &bar = model.part(numbered(GetParam().bar, k));
            const Part &sleeve = model.part(numbered(GetParam().sleeve, k));
            const Vec3 from = bar.points[0];
            const Vec3 along = bar.points[1] - bar.points[0];
            const double length = norm(along);
            for (const Vec3 end : sleeve.points) {
                ASSERT_LT(distanceToLine(end, from, along), exact) << "phase step " << step;
                const double t = dot(end - from, normalized(along));
                ASSERT_GT(t, overhang) << "phase step " << step << ", k = " << k;
                ASSERT_LT(t, length - overhang) << "phase step " << step << ", k = " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, JointSlide,
                         testing::Values(Slide{"StubThroughFarSleeve", "stub", "sleeveB"}),
                         slideName);

TEST(JointSlide, GuideEndStaysInsideItsSleeveInEveryPhase)
{
    // Sleeve A takes the guide's end: the tip never leaves the sleeve, and the sleeve's outer
    // end always lies on the guide, below the link.
    constexpr double inside = 0.02;
    for (int step = 0; step < 720; ++step) {
        const JointModel model(step * 0.5 * degree);
        for (int k = 0; k < 3; ++k) {
            const Part &guide = model.part(numbered("guide", k));
            const Part &sleeve = model.part(numbered("sleeveA", k));
            const Vec3 top = guide.points[0];
            const Vec3 tip = guide.points[1];
            const Vec3 inner = sleeve.points[0];
            const Vec3 outer = sleeve.points[1];
            ASSERT_LT(distanceToLine(inner, tip, top - tip), exact);
            ASSERT_LT(distanceToLine(outer, tip, top - tip), exact);
            const Vec3 along = normalized(outer - inner);
            const double tipAt = dot(tip - inner, along);
            ASSERT_GT(tipAt, inside) << "phase step " << step << ", k = " << k;
            ASSERT_LT(tipAt, norm(outer - inner) - inside)
                << "phase step " << step << ", k = " << k;
            const double outerAt = dot(outer - tip, normalized(top - tip));
            ASSERT_GT(outerAt, inside) << "phase step " << step << ", k = " << k;
            ASSERT_LT(outerAt, norm(top - tip) - inside) << "phase step " << step << ", k = " << k;
        }
    }
}

TEST(JointCarrier, SleeveAGrowsOutOfSleeveBsSide)
{
    // A carrier is one compact piece: the rim of sleeve A's inner end dips into sleeve B, so
    // no bracket is needed between them. The carrier only translates, so one phase shows it.
    const JointModel model(FramePhase::ofFrame(1));
    for (int k = 0; k < 3; ++k) {
        const Part &a = model.part(numbered("sleeveA", k));
        const Part &b = model.part(numbered("sleeveB", k));
        ASSERT_TRUE(model.joined(a.name, b.name));
        const Vec3 axisA = normalized(a.points[1] - a.points[0]);
        const Vec3 axisB = normalized(b.points[1] - b.points[0]);
        const double lengthB = norm(b.points[1] - b.points[0]);
        // The rim point of A's inner end nearest B's axis.
        const Vec3 toAxis
            = b.points[0] + dot(a.points[0] - b.points[0], axisB) * axisB - a.points[0];
        const Vec3 across = normalized(toAxis - dot(toAxis, axisA) * axisA);
        const Vec3 rim = a.points[0] + a.radius * across;
        const double alongB = dot(rim - b.points[0], axisB);
        const double fromAxis = distanceToLine(rim, b.points[0], axisB);
        EXPECT_GT(alongB, 0) << k;
        EXPECT_LT(alongB, lengthB) << k;
        EXPECT_LT(fromAxis, b.radius - 0.005) << k;
    }
}

TEST(JointClearance, PartsNotJoinedNeverTouchOverATurn)
{
    constexpr double minimumGap = 0.01; // about a pixel and a half at the joint's distance
    for (int step = 0; step < 480; ++step) {
        const double phase = step * FramePhase::period / 480;
        const Clearance c{JointModel(phase)};
        ASSERT_GE(c.gap(), minimumGap)
            << c.first() << " and " << c.second() << " at " << phase / degree << " degrees";
    }
}

TEST(JointClearance, SeesTwoBarsThatCross)
{
    // A check that cannot fail would prove nothing: two crossing bars must read as touching.
    const Capsule a{{-1, 0, 0}, {1, 0, 0}, 0.1};
    const Capsule b{{0, -1, 0.15}, {0, 1, 0.15}, 0.1};
    EXPECT_NEAR(Clearance::distance(a, b), -0.05, exact);
}

TEST(JointTurn, BothShaftsTurnByTheSameAngle)
{
    const JointModel start(0);
    const Vec3 nearStart = start.part("guide0").points[1] - JointModel::centre();
    const Vec3 farStart = start.part("stub0").points[1] - JointModel::centre();
    for (int step = 1; step < 360; ++step) {
        const JointModel model(step * degree);
        const double nearAngle = angleAbout(JointModel::nearAxis(), nearStart,
                                            model.part("guide0").points[1] - JointModel::centre());
        // Seen from the viewer's side, as the near shaft is: about minus the far axis.
        const double farAngle = angleAbout(-JointModel::farAxis(), farStart,
                                           model.part("stub0").points[1] - JointModel::centre());
        ASSERT_NEAR(wrapped(nearAngle - step * degree), 0, 1e-9) << step;
        ASSERT_NEAR(wrapped(farAngle - step * degree), 0, 1e-9) << step;
    }
}

class JointAssembly : public testing::TestWithParam<double>
{
};

TEST_P(JointAssembly, GuidesAndStubsMeetOnlyWhenBothShaftsHaveTurnedEqually)
{
    // Each carrier needs its guide and its stub to cross. With three carriers a third of a
    // turn apart they all can only at equal angles: that is what makes the joint homokinetic.
    const double lag = GetParam() * degree;
    for (int step = 0; step < 36; ++step) {
        const double nearPhase = step * 10 * degree;
        double worst = 0;
        for (int k = 0; k < 3; ++k) {
            const auto [g, gd] = JointModel::guideLine(k, nearPhase);
            const auto [s, sd] = JointModel::stubLine(k, nearPhase + lag);
            const Vec3 across = normalized(cross(gd, sd));
            worst = std::max(worst, std::abs(dot(s - g, across)));
        }
        if (lag == 0)
            ASSERT_LT(worst, exact) << step;
        else
            ASSERT_GT(worst, 1e-3) << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Lags, JointAssembly, testing::Values(0.0, 0.5, -3.0, 7.0, 60.0, -90.0),
                         [](const testing::TestParamInfo<double> &row) {
                             const int tenths = int(std::lround(row.param * 10));
                             return (tenths < 0 ? "minus" : "plus")
                                    + std::to_string(std::abs(tenths)) + "tenthsDegree";
                         });

TEST(JointTurn, AThirdOfATurnLaterEveryPartTakesItsNeighboursPlace)
{
    // So frame 1 follows frame 8 as one more step of the loop.
    for (double phase : {0.0, 0.4, 1.3}) {
        const JointModel now(phase);
        const JointModel later(phase + FramePhase::period);
        for (const Part &p : later.parts()) {
            std::string name = p.name;
            if (std::isdigit(static_cast<unsigned char>(name.back())))
                name.back() = char('0' + (name.back() - '0' + 1) % 3);
            const Part &same = now.part(name);
            ASSERT_EQ(p.points.size(), same.points.size()) << p.name;
            for (size_t i = 0; i < p.points.size(); ++i)
                ASSERT_LT(norm(p.points[i] - same.points[i]), 1e-9) << p.name << " as " << name;
        }
    }
}

TEST(JointTurn, YokesTurnClockwiseOnScreenAsThePhaseGrows)
{
    // Each point is watched turning about the image of its own shaft's axis. The camera looks
    // along +z with y up, so a clockwise turn on screen lowers the angle measured here.
    auto screen = [](Vec3 p) {
        return Vec3{p.x / p.z, p.y / p.z, 0};
    };
    auto screenAngle = [&](Vec3 p, Vec3 axis) {
        const Vec3 foot = JointModel::centre() + dot(p - JointModel::centre(), axis) * axis;
        const Vec3 d = screen(p) - screen(foot);
        return std::atan2(d.y, d.x);
    };
    const struct
    {
        const char *part;
        Vec3 axis;
    } watched[] = {{"connector0", JointModel::nearAxis()}, {"stub0", JointModel::farAxis()}};
    for (const auto &w : watched) {
        for (int frame = 0; frame < FramePhase::frameCount; ++frame) {
            const double phase = frame * FramePhase::step;
            const double before = screenAngle(JointModel(phase).part(w.part).points[0], w.axis);
            const double after
                = screenAngle(JointModel(phase + FramePhase::step).part(w.part).points[0], w.axis);
            EXPECT_LT(wrapped(after - before), 0) << w.part << " after step " << frame;
        }
    }
}
