/*
 * Measures how close the parts of a joint come to each other, using the capsules that bound each
 * part. The gap between two capsules is the distance between their centre segments minus both
 * radii. gaps compares every pair of parts that are not joined, capsule by capsule, and keeps the
 * smallest value for each pair. The constructor keeps the smallest of those values and the names
 * of its pair.
 */
#include "clearance.h"

#include <algorithm>
#include <limits>

namespace {

// Closest distance between segments p0–p1 and q0–q1 (after Ericson, Real-Time Collision
// Detection, 5.1.9), including the degenerate cases of zero-length segments.
double segmentDistance(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1)
{
    const Vec3 d1 = p1 - p0;
    const Vec3 d2 = q1 - q0;
    const Vec3 r = p0 - q0;
    const double a = dot(d1, d1);
    const double e = dot(d2, d2);
    const double f = dot(d2, r);
    constexpr double tiny = 1e-12;
    double s = 0;
    double t = 0;
    // When both segments are single points, the distance is simply the distance from p0 to q0.
    if (a <= tiny && e <= tiny)
        return norm(r);
    if (a <= tiny) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2);
            const double denom = a * e - b * b;
            // Parallel segments make denom close to zero, so s starts at 0 and t is then found
            // from that s.
            s = denom > tiny ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // If t falls outside 0 to 1, it is clamped to that end and s is recomputed as the
            // closest point on the first segment to that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return norm((p0 + s * d1) - (q0 + t * d2));
}

} // namespace

double Clearance::distance(const Capsule &a, const Capsule &b)
{
    // The result is negative when the capsules overlap: centres 0.3 apart with radii 0.2 and 0.15
    // give -0.05.
    return segmentDistance(a.a, a.b, b.a, b.b) - a.radius - b.radius;
}

std::map<std::pair<std::string, std::string>, double> Clearance::gaps(const JointModel &model)
{
    const auto &parts = model.parts();
    std::vector<std::vector<Capsule>> bounds;
    for (const Part &p : parts)
        bounds.push_back(JointModel::capsules(p));
    std::map<std::pair<std::string, std::string>, double> result;
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j) {
            // Joined pairs are left out of the map entirely.
            if (model.joined(parts[i].name, parts[j].name))
                continue;
            double narrowest = std::numeric_limits<double>::infinity();
            for (const Capsule &a : bounds[i])
                for (const Capsule &b : bounds[j])
                    narrowest = std::min(narrowest, distance(a, b));
            // Keys follow the order of the parts, so the earlier part's name comes first.
            result[{parts[i].name, parts[j].name}] = narrowest;
        }
    }
    return result;
}

Clearance::Clearance(const JointModel &model)
{
    const auto all = gaps(model);
    const auto it = std::min_element(
        all.begin(), all.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    // When several pairs tie, min_element returns the first one in key order.
    m_gap = it->second;
    m_first = it->first.first;
    m_second = it->first.second;
}
