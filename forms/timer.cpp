#include "timer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace forms {

namespace {
// The widget that holds the timer: a timer has no place on the screen, but its container does.
const QWidget *hostWidget(const QObject *parent)
{
    for (const QObject *o = parent; o; o = o->parent())
        if (const auto *widget = qobject_cast<const QWidget *>(o))
            return widget;
    return nullptr;
}

QElapsedTimer startedClock()
{
    QElapsedTimer clock;
    clock.start();
    return clock;
}
} // namespace

Timer::Timer(const ControlDescription &description, QObject *parent)
    : QObject(parent)
    , m_host(hostWidget(parent))
    , m_clock(startedClock())
    , m_schedule(description.interval.value_or(0), refreshHz(), now())
    , m_enabled(description.enabled.value_or(true))
{
    setObjectName(QString::fromStdString(description.name));
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
    connect(&m_wake, &QTimer::timeout, this, &Timer::fire);
    arm();
}

double Timer::now() const
{
    return static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
}

double Timer::refreshHz() const
{
    // Asked afresh at every tick, so the timer follows its window to another screen.
    const QScreen *screen = m_host ? m_host->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->refreshRate() : 0.0;
}

double Timer::period() const
{
    return TickSchedule::period(interval(), refreshHz());
}

void Timer::setInterval(std::int32_t interval)
{
    if (interval == m_schedule.interval())
        return;
    m_schedule.setInterval(interval, refreshHz());
    arm();
}

void Timer::arm()
{
    if (!m_enabled)
        return;
    const double wait = std::max(0.0, std::ceil(m_schedule.due() - now()));
    m_wake.start(static_cast<int>(std::min(wait, double{TickSchedule::longestInterval})));
}

void Timer::fire()
{
    // The wait is rounded to whole milliseconds and may end a little early.
    if (now() < m_schedule.due()) {
        arm();
        return;
    }
    emit timer();
    m_schedule.ticked(now(), refreshHz());
    arm();
}

} // namespace forms
