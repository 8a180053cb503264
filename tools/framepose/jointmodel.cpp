#include "jointmodel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180.0;

// Placement in the scene: the camera sits at the origin looking along +z.
constexpr Vec3 jointCentre{0.0645, -0.2277, 8.5};
constexpr Vec3 nearAxisGuess{-1.104, 1.076, -1.81}; // toward the near end face, upper left
constexpr Vec3 farAxisGuess{0.293, 0.483, 0.825};   // away from the viewer, upper right

// Local coordinates of a body: z along its shaft (away from the centre), azimuth about it.
// Lengths are in scene units; the shaft radius 0.267 sets the scale.
constexpr double guideRadius = 0.7;        // distance of guides and stubs from their axis
constexpr double guideAzimuthOffset = 150; // degrees from the tube that carries a guide
constexpr double nearShaftStart = 1.55;
constexpr double nearShaftEnd = 2.38;
constexpr double farShaftStart = 1.7;
constexpr double farShaftEnd = 3.05;
constexpr double hubHeight = 1.6;    // where the cyan tubes leave the near shaft
constexpr double farHubHeight = 1.8; // where the white tubes leave the far shaft
constexpr double tubeRadius = 0.16;  // cyan yoke: about half the shaft
constexpr double connectorRadius = 0.22;
constexpr double connectorLength = 0.2;
constexpr double linkRadius = 0.07;
constexpr double farTubeRadius = 0.28;
constexpr double stubRadius = 0.13;
constexpr double centreRadius = 0.42;
constexpr double ringRadius = 0.44;
constexpr double ringTube = 0.035;
constexpr int curveSegments = 24;

// A carrier is two blue sleeves fixed to each other: a short one (B) round the far stub, and a
// longer one (A) standing out of B's side along the near guide, in which the guide's end slides.
constexpr double sleeveARadius = 0.11;
constexpr double sleeveBRadius = 0.215;
constexpr double sleeveBHalfLength = 0.12;
constexpr double sleeveBOffset = -0.2; // along the stub from the crossing, toward the viewer
constexpr double overhang = 0.04;      // of a bar beyond its sleeve, or into it
constexpr double clearance = 0.015;

constexpr double sin60 = 0.86602540378443865;
// The carrier slides along guide and stub by ± guideRadius·tan 30° over a turn.
const double slide = guideRadius * std::tan(30 * degree);
// Sleeve A starts as near the crossing as clears the stub, so that its end sinks into B's side.
const double sleeveAStart = (sleeveARadius + stubRadius + clearance) / sin60;
// The guide's tip comes no nearer the crossing than this: it stays clear of sleeve B.
const double tipReach = sleeveAStart + 0.05;
const double tipHeight = slide + tipReach;                 // local z of the guide's tip
const double sleeveAEnd = tipReach + 2 * slide + overhang; // from the crossing
// Where the link comes in: it clears sleeve A wherever the carrier is.
const double guideTop = slide + sleeveAEnd + sleeveARadius + linkRadius + clearance;
// The stub runs right through sleeve B wherever the carrier is.
const double stubTip = -slide + sleeveBOffset - sleeveBHalfLength - overhang;
const double stubTop
    = slide + sleeveBOffset + sleeveBHalfLength + farTubeRadius + sleeveBRadius + clearance;

Vec3 radial(double azimuthDegrees)
{
    return {std::cos(azimuthDegrees * degree), std::sin(azimuthDegrees * degree), 0};
}

Vec3 local(Vec3 radialDirection, double r, double z)
{
    return r * radialDirection + Vec3{0, 0, z};
}

std::vector<Vec3> bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3)
{
    std::vector<Vec3> points;
    for (int i = 0; i <= curveSegments; ++i) {
        const double t = i / double(curveSegments);
        const double u = 1 - t;
        points.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
    return points;
}

double tubeAzimuth(int k)
{
    return 120.0 * k;
}
double guideAzimuth(int k)
{
    return tubeAzimuth(k) + guideAzimuthOffset;
}

// Columns: two directions across the near axis and the near axis itself.
Mat3 localBasis()
{
    const Vec3 u = JointModel::nearAxis();
    const Vec3 e1 = normalized(cross(u, Vec3{0, 1, 0}));
    return {e1, cross(u, e1), u};
}

Part chain(std::string name, Colour colour, std::vector<Vec3> points, double radius)
{
    return {std::move(name), colour, Shape::Chain, std::move(points), radius};
}

Part bar(std::string name, Colour colour, Vec3 a, Vec3 b, double radius)
{
    return {std::move(name), colour, Shape::Cylinder, {a, b}, radius};
}

// Where the local coordinates of a body turned by `toWorld` lie in the scene.
struct Placement
{
    Mat3 toWorld;
    Vec3 operator()(Vec3 v) const { return JointModel::centre() + toWorld * v; }
    std::vector<Vec3> operator()(std::vector<Vec3> points) const
    {
        for (Vec3 &p : points)
            p = (*this)(p);
        return points;
    }
};

} // namespace

Vec3 JointModel::centre()
{
    return jointCentre;
}

Vec3 JointModel::nearAxis()
{
    return normalized(nearAxisGuess);
}

Vec3 JointModel::farAxis()
{
    // Keep the far axis in the plane of the guess, at exactly the bend angle.
    const Vec3 u = nearAxis();
    const Vec3 across = normalized(farAxisGuess - dot(farAxisGuess, u) * u);
    const double a = axisAngleDegrees * degree;
    return std::cos(a) * u + std::sin(a) * across;
}

Vec3 JointModel::planeNormal()
{
    return normalized(nearAxis() - farAxis());
}

// A growing phase turns the near yoke clockwise as the viewer sees it.
Mat3 JointModel::nearTurn(double phase)
{
    return Mat3::rotation(nearAxis(), phase);
}

Mat3 JointModel::farTurn(double phase)
{
    return Mat3::mirror(planeNormal()) * nearTurn(phase);
}

std::pair<Vec3, Vec3> JointModel::guideLine(int k, double nearPhase)
{
    const Vec3 q
        = nearTurn(nearPhase) * (localBasis() * local(radial(guideAzimuth(k)), guideRadius, 0));
    return {centre() + q, nearAxis()};
}

std::pair<Vec3, Vec3> JointModel::stubLine(int k, double farPhase)
{
    const Vec3 q
        = farTurn(farPhase) * (localBasis() * local(radial(guideAzimuth(k)), guideRadius, 0));
    return {centre() + q, farAxis()};
}

JointModel::JointModel(double phase)
{
    addNearBody(phase);
    addFarBody(phase);
    addCarriers(phase);
    addFixed();
}

const Part &JointModel::part(const std::string &name) const
{
    const auto it = std::find_if(m_parts.begin(), m_parts.end(),
                                 [&](const Part &p) { return p.name == name; });
    if (it == m_parts.end())
        throw std::out_of_range("no part " + name);
    return *it;
}

void JointModel::join(const std::string &a, const std::string &b)
{
    m_joins.emplace_back(a, b);
}

bool JointModel::joined(const std::string &a, const std::string &b) const
{
    return std::any_of(m_joins.begin(), m_joins.end(), [&](const auto &j) {
        return (j.first == a && j.second == b) || (j.first == b && j.second == a);
    });
}

void JointModel::addNearBody(double phase)
{
    const Placement world{nearTurn(phase) * localBasis()};

    m_parts.push_back(bar("nearShaft", Colour::Cyan, world({0, 0, nearShaftStart}),
                          world({0, 0, nearShaftEnd}), shaftRadius));
    for (int k = 0; k < 3; ++k) {
        // The tube leaves the shaft, bows out round the joint and turns back in toward the
        // centre, where a connector takes the link.
        const Vec3 out = radial(tubeAzimuth(k));
        const Vec3 t0 = local(out, 0.15, hubHeight);
        const Vec3 t3 = local(out, 1.19, 0.665);
        const Vec3 tube2 = local(out, 1.48, 0.45);
        const Vec3 tangent = normalized(t3 - tube2);
        const Vec3 c1 = t3 + connectorLength * tangent;
        // The link crosses in front of the centre and comes down into the guide over the
        // neighbouring tube, where that tube leaves the shaft.
        const Vec3 in = radial(guideAzimuth(k));
        const Vec3 over = local(radial(guideAzimuth(k) - 32), 0.8, guideTop + 0.58);
        const Vec3 top = local(in, guideRadius, guideTop);
        const Vec3 tip = local(in, guideRadius, tipHeight);

        const std::string n = std::to_string(k);
        m_parts.push_back(chain("nearTube" + n, Colour::Cyan,
                                world(bezier(t0, local(out, 1.1, hubHeight - 0.15), tube2, t3)),
                                tubeRadius));
        m_parts.push_back(bar("connector" + n, Colour::Red, world(t3), world(c1), connectorRadius));
        m_parts.push_back(chain("link" + n, Colour::Red,
                                world(bezier(c1, c1 + 0.41 * tangent, over, top)), linkRadius));
        m_parts.push_back(bar("guide" + n, Colour::Red, world(top), world(tip), linkRadius));
        join("nearShaft", "nearTube" + n);
        join("nearTube" + n, "connector" + n);
        join("nearTube" + n, "link" + n); // both end in the connector
        for (int j = 0; j < k; ++j)
            join("nearTube" + n, "nearTube" + std::to_string(j)); // one forged yoke
        join("connector" + n, "link" + n);
        join("link" + n, "guide" + n);
    }
}

void JointModel::addFarBody(double phase)
{
    const Placement world{farTurn(phase) * localBasis()};

    m_parts.push_back(bar("farShaft", Colour::White, world({0, 0, farShaftStart}),
                          world({0, 0, farShaftEnd}), shaftRadius));
    for (int k = 0; k < 3; ++k) {
        // Built where the mirror image of guide k lies, so stub k always crosses guide k. The
        // tube bows out round the far side of the joint and comes back straight into the stub.
        const Vec3 in = radial(guideAzimuth(k));
        const Vec3 top = local(in, guideRadius, stubTop);
        const Vec3 tip = local(in, guideRadius, stubTip);
        const std::string n = std::to_string(k);
        m_parts.push_back(
            chain("farTube" + n, Colour::White,
                  world(bezier(local(in, 0.05, farHubHeight), local(in, 0.3, farHubHeight - 0.5),
                               local(in, guideRadius + 0.7, stubTop + 0.4), top)),
                  farTubeRadius));
        m_parts.push_back(bar("stub" + n, Colour::White, world(top), world(tip), stubRadius));
        join("farShaft", "farTube" + n);
        join("farTube" + n, "stub" + n);
        for (int j = 0; j < k; ++j)
            join("farTube" + n, "farTube" + std::to_string(j));
    }
}

void JointModel::addCarriers(double phase)
{
    const Vec3 u1 = nearAxis();
    const Vec3 u2 = farAxis();
    const Vec3 n = planeNormal();
    for (int k = 0; k < 3; ++k) {
        const auto [onGuide, direction] = guideLine(k, phase);
        const Vec3 q = onGuide - centre();
        const Vec3 p = centre() + q - (dot(q, n) / dot(u1, n)) * u1;
        m_crossing.push_back(p);

        const Vec3 b = p + sleeveBOffset * u2;
        const Vec3 hb = sleeveBHalfLength * u2;
        const std::string s = std::to_string(k);
        // Sleeve A takes the guide's end from above; sleeve B holds the stub, whose end face
        // stands out of it toward the viewer. Each shows a yellow disc on its outer face.
        m_parts.push_back(bar("sleeveA" + s, Colour::Blue, p + sleeveAStart * u1,
                              p + sleeveAEnd * u1, sleeveARadius));
        m_parts.back().yellowCap = true;
        m_parts.push_back(bar("sleeveB" + s, Colour::Blue, b + hb, b - hb, sleeveBRadius));
        m_parts.back().yellowCap = true;
        join("sleeveA" + s, "guide" + s);
        join("sleeveB" + s, "stub" + s);
        join("sleeveA" + s, "sleeveB" + s);
    }
}

void JointModel::addFixed()
{
    Part body{"centre", Colour::Yellow, Shape::Ball, {centre()}, centreRadius, planeNormal()};
    Part ring{"ring", Colour::Blue, Shape::Ring, {centre()}, ringTube, planeNormal(), ringRadius};
    m_parts.push_back(body);
    m_parts.push_back(ring);
    join("centre", "ring");
}

std::vector<Capsule> JointModel::capsules(const Part &part)
{
    std::vector<Capsule> result;
    switch (part.shape) {
    case Shape::Chain:
        for (size_t i = 1; i < part.points.size(); ++i)
            result.push_back({part.points[i - 1], part.points[i], part.radius});
        break;
    case Shape::Cylinder:
        result.push_back({part.points[0], part.points[1], part.radius});
        break;
    case Shape::Ball:
        result.push_back({part.points[0], part.points[0], part.radius});
        break;
    case Shape::Ring: {
        const Vec3 e1 = normalized(cross(part.axis, Vec3{0, 1, 0}));
        const Vec3 e2 = cross(part.axis, e1);
        constexpr int chords = 72;
        // Chords cut inside the circle; widen them by the sagitta to stay a bound.
        const double sagitta = part.ringRadius * (1 - std::cos(pi / chords));
        auto at = [&](int i) {
            const double a = 2 * pi * i / chords;
            return part.points[0] + part.ringRadius * (std::cos(a) * e1 + std::sin(a) * e2);
        };
        for (int i = 0; i < chords; ++i)
            result.push_back({at(i), at(i + 1), part.radius + sagitta});
        break;
    }
    }
    return result;
}
