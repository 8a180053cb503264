#pragma once

#include "vec3.h"

#include <cmath>

// A 3 × 3 linear map stored by columns: the images of the three unit axes.
struct Mat3
{
    Vec3 c0{1, 0, 0};
    Vec3 c1{0, 1, 0};
    Vec3 c2{0, 0, 1};

    Vec3 operator*(Vec3 v) const { return v.x * c0 + v.y * c1 + v.z * c2; }
    Mat3 operator*(const Mat3 &m) const { return {*this * m.c0, *this * m.c1, *this * m.c2}; }

    // Rotation by angle (radians) about the unit axis u (Rodrigues' formula).
    static Mat3 rotation(Vec3 u, double angle)
    {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        auto column = [&](Vec3 e) {
            return c * e + s * cross(u, e) + (1 - c) * dot(u, e) * u;
        };
        return {column({1, 0, 0}), column({0, 1, 0}), column({0, 0, 1})};
    }

    // Reflection in the plane through the origin with unit normal n.
    static Mat3 mirror(Vec3 n)
    {
        auto column = [&](Vec3 e) {
            return e - 2 * dot(n, e) * n;
        };
        return {column({1, 0, 0}), column({0, 1, 0}), column({0, 0, 1})};
    }
};
