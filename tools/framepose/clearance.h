#pragma once

#include "jointmodel.h"

#include <map>
#include <string>
#include <utility>

// The narrowest gap between two parts of a joint that are not meant to touch, measured
// between the capsules that bound them (so the true gap is never smaller).
class Clearance
{
public:
    explicit Clearance(const JointModel &model);

    double gap() const { return m_gap; }
    const std::string &first() const { return m_first; }
    const std::string &second() const { return m_second; }

    static double distance(const Capsule &a, const Capsule &b);

    // The narrowest gap of every pair of parts that are not meant to touch.
    static std::map<std::pair<std::string, std::string>, double> gaps(const JointModel &model);

private:
    double m_gap = 0;
    std::string m_first;
    std::string m_second;
};
