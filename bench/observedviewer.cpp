// kovrel-bench-observed: the viewer as `kovrel` builds it (same libraries, same embedded
// description, same start), with a small observer beside the window that counts the ticks of
// Timer1 and the paint events of Picture1. The product itself carries no counters. (Unlike
// kovrel it leaves the embedded description's pages resident, which changes no tick or paint.)
//
// On SIGUSR1 it writes one line to standard output:
//   TICKS PAINTS SKIPPED MONOTONIC-NANOSECONDS REFRESH-HZ
// where SKIPPED counts frames that a tick put up and the next tick replaced before any paint
// event showed them.
#include "embeddeddescription.h"
#include "kovrel.h"
#include "picturebox.h"
#include "runtime.h"
#include "timer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <csignal>
#include <ctime>
#include <memory>

#include <unistd.h>

namespace {

// Read by the signal handler, which may run on any of the process's threads.
std::atomic<long> ticks{0};
std::atomic<long> paints{0};
std::atomic<long> skipped{0};
std::atomic<long> refreshMilliHz{0};

// Only async-signal-safe calls from here: formatting by hand, then one write().
char *appendNumber(char *out, long value)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

void report(int)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[128];
    char *out = line;
    out = appendNumber(out, ticks.load(std::memory_order_relaxed));
    *out++ = ' ';
    out = appendNumber(out, paints.load(std::memory_order_relaxed));
    *out++ = ' ';
    out = appendNumber(out, skipped.load(std::memory_order_relaxed));
    *out++ = ' ';
    out = appendNumber(out, now.tv_sec * 1'000'000'000L + now.tv_nsec);
    *out++ = ' ';
    const long milliHz = refreshMilliHz.load(std::memory_order_relaxed);
    out = appendNumber(out, milliHz / 1000);
    *out++ = '.';
    out = appendNumber(out, milliHz % 1000 / 100);
    *out++ = '\n';
    [[maybe_unused]] const auto written
        = write(STDOUT_FILENO, line, static_cast<size_t>(out - line));
}

class TickObserver : public QObject
{
public:
    explicit TickObserver(Kovrel &window)
        : QObject(&window)
        , m_window(window)
    {
        // Connected after the window's own handler, so it runs once the tick has shown its frame.
        connect(&window.Timer1, &forms::Timer::timer, this, &TickObserver::onTick);
        window.Picture1.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            paints.fetch_add(1, std::memory_order_relaxed);
            m_lastPainted = m_window.Picture1.picture().get();
            if (m_lastPainted == m_shown)
                m_shownPainted = true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void onTick()
    {
        ticks.fetch_add(1, std::memory_order_relaxed);
        const forms::Picture *now = m_window.Picture1.picture().get();
        if (now == m_shown)
            return;
        if (m_shown && !m_shownPainted)
            skipped.fetch_add(1, std::memory_order_relaxed);
        m_shown = now;
        // The box repaints inside the tick, before this runs.
        m_shownPainted = m_lastPainted == now;
    }

    Kovrel &m_window;
    const forms::Picture *m_shown = nullptr;
    const forms::Picture *m_lastPainted = nullptr;
    bool m_shownPainted = false;
};

} // namespace

int main()
{
    std::signal(SIGUSR1, report);
    return forms::start(
        "kovrel", embeddedDescription(),
        [](const forms::ControlDescription &description, forms::PictureDecoding pictures) {
            auto window = std::make_unique<Kovrel>(description, std::move(pictures));
            new TickObserver(*window);
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                refreshMilliHz = static_cast<long>(screen->refreshRate() * 1000.0);
            return window;
        });
}
