#pragma once

#include "mat3.h"
#include "vec3.h"

#include <string>
#include <utility>
#include <vector>

enum class Colour { Cyan, Red, Blue, Yellow, White };

enum class Shape {
    Chain,    // a tube along a polyline, round at every joint
    Cylinder, // a straight bar with flat ends
    Ring,     // a torus
    Ball      // the grooved centre body
};

// One solid of the joint, in scene coordinates at one phase.
struct Part
{
    std::string name;
    Colour colour = Colour::White;
    Shape shape = Shape::Cylinder;
    std::vector<Vec3> points; // Chain: centre line; Cylinder: end centres; Ring, Ball: centre
    double radius = 0;        // of the tube, bar or ball; of the ring's cross-section
    Vec3 axis{0, 0, -1};      // Ring, Ball: unit axis, toward the viewer
    double ringRadius = 0;    // Ring: radius of its centre circle
    bool yellowCap = false;   // Cylinder: a yellow disc on the face at points[1]
};

// A round-ended bar: the volume within radius of the segment a–b. Every part fits inside a
// few of them, which makes clearances cheap to bound from below.
struct Capsule
{
    Vec3 a;
    Vec3 b;
    double radius = 0;
};

// The constant velocity joint at one phase. The near body (cyan shaft and yoke, red connectors,
// links and guides) turns about the near axis; the far body (white shaft, yoke and stubs) is
// the mirror image, in the plane that bisects the shafts' angle, of a copy built in the near
// body's frame, so it turns by the same angle. Each blue carrier slides along one near guide
// and one far stub, which always cross on that plane; it only translates. The yellow centre
// body and the blue ring stand still.
class JointModel
{
public:
    explicit JointModel(double phase); // radians; a third of a turn brings the same picture

    const std::vector<Part> &parts() const { return m_parts; }
    const Part &part(const std::string &name) const;

    // Parts that are meant to touch: fixed to each other, or a bar through its sleeve.
    bool joined(const std::string &a, const std::string &b) const;

    // Where guide k and stub k cross: the point that carrier k follows.
    Vec3 crossing(int k) const { return m_crossing[static_cast<size_t>(k)]; }

    // The far body's pose for an arbitrary far phase (a real joint only assembles when it
    // equals the near phase): the stub k line as a point and a direction.
    static std::pair<Vec3, Vec3> stubLine(int k, double farPhase);
    static std::pair<Vec3, Vec3> guideLine(int k, double nearPhase);

    // Orientation of the near and far bodies (linear part, about the centre).
    static Mat3 nearTurn(double phase);
    static Mat3 farTurn(double phase);

    static Vec3 centre();
    static Vec3 nearAxis();    // from the centre toward the near shaft's end face
    static Vec3 farAxis();     // from the centre toward the far shaft's end
    static Vec3 planeNormal(); // normal of the mirror plane, toward the viewer

    static std::vector<Capsule> capsules(const Part &part);

    // Bent by 60 degrees: the axes are 120 degrees apart.
    static constexpr double axisAngleDegrees = 120.0;
    static constexpr double shaftRadius = 0.267;

private:
    void addNearBody(double phase);
    void addFarBody(double phase);
    void addCarriers(double phase);
    void addFixed();
    void join(const std::string &a, const std::string &b);

    std::vector<Part> m_parts;
    std::vector<std::pair<std::string, std::string>> m_joins;
    std::vector<Vec3> m_crossing;
};
