#pragma once

#include "description.h"
#include "tickschedule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>

class QWidget;

namespace forms {

// A timer that raises `timer` every `interval` milliseconds from the moment it is built. Any
// interval is taken: below 1 counts as 1, and the period is never shorter than one refresh of the
// screen that the timer's window is on, nor than 1000/64 ms (see TickSchedule).
class Timer : public QObject
{
    Q_OBJECT

public:
    Timer(const ControlDescription &description, QObject *parent);

    std::int32_t interval() const { return m_schedule.interval(); }
    void setInterval(std::int32_t interval);
    bool isEnabled() const { return m_enabled; }

    // The time between ticks that the interval gives on the window's screen.
    double period() const;

signals:
    void timer();

private:
    double now() const;
    double refreshHz() const;
    void arm();
    void fire();

    const QWidget *m_host; // whose screen's refresh sets the shortest period; may be null
    QElapsedTimer m_clock;
    TickSchedule m_schedule;
    QTimer m_wake;
    bool m_enabled;
};

} // namespace forms
