/*
 * Works out when a timer's ticks fall due, from its interval and the screen's refresh rate.
 * period() sets the spacing between ticks, setInterval() counts a new interval from the last due
 * time, and ticked() moves the beat on after each tick runs.
 */
#include "tickschedule.h"

#include <algorithm>
#include <cmath>

namespace forms {

TickSchedule::TickSchedule(std::int32_t interval, double refreshHz, double now)
    : m_interval(interval)
    , m_last(now)
    , m_due(now + period(interval, refreshHz))
{}

double TickSchedule::period(std::int32_t interval, double refreshHz)
{
    const bool known = std::isfinite(refreshHz) && refreshHz >= 1.0 && refreshHz < 1000.0;
    const double refresh = 1000.0 / (known ? refreshHz : fallbackRefreshHz);
    // An unknown rate such as 0 Hz falls back to 60 Hz, about 16.67 ms. At 144 Hz the refresh is
    // 6.94 ms, which is raised to 15.625 ms, so an interval of 5 gives 15.625.
    const double shortest = std::max(refresh, 1000.0 / fastestTicksPerSecond);
    const auto clamped = std::clamp(interval, shortestInterval, longestInterval);
    return std::max(static_cast<double>(clamped), shortest);
}

void TickSchedule::setInterval(std::int32_t interval, double refreshHz)
{
    if (interval == m_interval)
        return;
    m_interval = interval;
    m_due = m_last + period(interval, refreshHz);
}

void TickSchedule::ticked(double now, double refreshHz)
{
    const double step = period(m_interval, refreshHz);
    m_last = m_due;
    m_due += step;
    // With due 100, step 20 and now 125, the next due time of 120 has already passed, so the beat
    // restarts at 125 and the next tick falls at 145.
    if (m_due < now) {
        m_last = now;
        m_due = now + step;
    }
}

} // namespace forms
