#pragma once

#include <cstdint>

namespace forms {

// When a timer's ticks fall due. Ticks keep a beat of one period from the first, so a tick that
// runs late is followed by the next one sooner than a period after it; a timer that falls a whole
// period behind starts a fresh beat instead of catching up. The shortest period is one refresh of
// the screen, and never less than 1000/64 ms: at its fastest the timer ticks once per refresh on
// a screen of up to 64 Hz and 64 times a second on a faster one, so on average no more ticks come
// than the screen can show. Times are in milliseconds on one monotonic clock.
class TickSchedule
{
public:
    static constexpr double fallbackRefreshHz = 60.0;
    static constexpr double fastestTicksPerSecond = 64.0;
    static constexpr std::int32_t shortestInterval = 1;
    static constexpr std::int32_t longestInterval = 0x7fff'ffff;

    TickSchedule(std::int32_t interval, double refreshHz, double now);

    // The time between ticks for an interval on a screen that refreshes refreshHz times a second
    // (unknown when not a positive finite number below 1000). An interval below 1 counts as 1.
    static double period(std::int32_t interval, double refreshHz);

    std::int32_t interval() const { return m_interval; }
    double due() const { return m_due; }

    // A new interval counts from the last tick, so that assigning the same value again, as mouse
    // moves do many times a second, never delays the next tick.
    void setInterval(std::int32_t interval, double refreshHz);
    // Called when the tick that was due has run at `now`: the next one keeps the beat, unless
    // the timer fell a whole period behind, in which case it starts a fresh beat from `now`.
    void ticked(double now, double refreshHz);

private:
    std::int32_t m_interval;
    double m_last; // when the last tick fell due (the timer's start before the first)
    double m_due;
};

} // namespace forms
