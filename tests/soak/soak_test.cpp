// Drives the real window on a private X server with a long random stream of real input (keys,
// clicks, moves over the picture, drags far outside it) while the timer ticks at its fastest,
// and checks the running state after every event. SOAK_EVENTS sets the length (default 1500).
#include "soundstate.h"
#include "virtualdisplay.h"

#include "description.h"
#include "embeddeddescription.h"
#include "image.h"
#include "kovrel.h"
#include "picturebox.h"
#include "timer.h"

#include <QApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool, Status, ...) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

void runEventsFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (clock.elapsed() < milliseconds);
}

// Lets the window take what the X server has for it.
void deliver(Display *x)
{
    XSync(x, False);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void expectSound(const Kovrel &window, long event)
{
    const RunningState &s = window.runningState();
    ASSERT_TRUE(isSound(s)) << "event " << event;
    ASSERT_TRUE(s.n >= -2 && s.n <= 3) << "event " << event << ": n " << s.n;
    ASSERT_TRUE(s.nm == 0 || s.nm == 1) << "event " << event;
    ASSERT_EQ(s.v1, 7);
    ASSERT_EQ(s.v2, 8);
    const forms::PictureRef &shown = window.Picture1.picture();
    if (shown) {
        bool isAFrame = false;
        for (int i = 1; i <= 8; ++i)
            isAFrame = isAFrame || shown == window.framePicture(i);
        ASSERT_TRUE(isAFrame) << "event " << event;
    }
}

TEST(Soak, RandomInputKeepsTheStateSoundAndMemoryFlat)
{
    const char *fromEnv = std::getenv("SOAK_EVENTS");
    const long events = fromEnv ? std::atol(fromEnv) : 1500;

    auto window = std::make_unique<Kovrel>(forms::readDescription(embeddedDescription()));
    window->start();
    QElapsedTimer waited;
    waited.start();
    while (window->runningState().v2 != 8 && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(window->runningState().v2, 8) << "the window was never activated";

    Display *x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const int screenWidth = DisplayWidth(x, DefaultScreen(x));
    const int screenHeight = DisplayHeight(x, DefaultScreen(x));
    const KeySym keys[]
        = {XK_comma,       XK_period,    XK_slash, XK_minus, XK_KP_Add, XK_KP_Multiply,
           XK_KP_Subtract, XK_KP_Divide, XK_a,     XK_space, XK_Return, XK_Left};

    std::mt19937 random(1214);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto inside = [&] {
        return QPoint(pick(area.left(), area.right()), pick(area.top(), area.bottom()));
    };
    QPoint lastPress(-1000, -1000);
    // Presses stay apart so that no two of them make a double-click, which would end the run.
    auto pressAwayFromTheLast = [&](QPoint at) {
        if ((at - lastPress).manhattanLength() < 40)
            at.setX(at.x() > area.center().x() ? at.x() - 60 : at.x() + 60);
        XTestFakeMotionEvent(x, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(x, 1, True, CurrentTime);
        lastPress = at;
    };

    long residentAtStart = 0;
    long checks = 0;
    // Evidence that the input and the ticks reached the window.
    long frameChanges = 0, modeChanges = 0, commandsSeen = 0;
    forms::PictureRef lastShown = window->Picture1.picture();
    std::int16_t lastMode = 0;
    for (long event = 0; event < events; ++event) {
        const int kind = pick(0, 99);
        if (kind < 30) {
            const KeyCode code = XKeysymToKeycode(x, keys[pick(0, std::size(keys) - 1)]);
            XTestFakeKeyEvent(x, code, True, CurrentTime);
            XTestFakeKeyEvent(x, code, False, CurrentTime);
        } else if (kind < 65) {
            const QPoint at = inside();
            XTestFakeMotionEvent(x, -1, at.x(), at.y(), CurrentTime);
        } else if (kind < 75) {
            pressAwayFromTheLast(inside());
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
        } else if (kind < 85) {
            // A drag from the picture to anywhere on the screen, far outside the window too.
            pressAwayFromTheLast(inside());
            for (int step = 0; step < 3; ++step)
                XTestFakeMotionEvent(x, -1, pick(0, screenWidth - 1), pick(0, screenHeight - 1),
                                     CurrentTime);
            XTestFakeButtonEvent(x, 1, False, CurrentTime);
        } else {
            runEventsFor(pick(5, 40)); // ticks come meanwhile
        }
        deliver(x);
        expectSound(*window, event);
        if (testing::Test::HasFatalFailure())
            break;
        ++checks;
        const RunningState &s = window->runningState();
        frameChanges += window->Picture1.picture() != lastShown;
        modeChanges += s.nm != lastMode;
        commandsSeen += s.n == -1 || s.n == 3 || s.n == -2 || s.n == 2;
        lastShown = window->Picture1.picture();
        lastMode = s.nm;
        if (event == events / 10)
            residentAtStart = residentKiB();
    }
    XCloseDisplay(x);

    const long residentAtEnd = residentKiB();
    std::printf("soak: %ld events, %ld checks of the running state (%ld frame changes, %ld mode "
                "changes, %ld pending commands seen), resident memory %ld KiB after warm-up and "
                "%ld KiB at the end\n",
                events, checks, frameChanges, modeChanges, commandsSeen, residentAtStart,
                residentAtEnd);
    EXPECT_EQ(checks, events);
    EXPECT_GT(frameChanges, 0);
    EXPECT_GT(modeChanges, 0);
    EXPECT_GT(commandsSeen, 0);
#ifndef __SANITIZE_ADDRESS__
    // Flat: a leak of even a few bytes per event over a long run shows here. (Under
    // AddressSanitizer freed memory is held back on purpose, and LeakSanitizer checks instead.)
    EXPECT_LT(residentAtEnd - residentAtStart, 4 * 1024);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    VirtualDisplay display(VirtualDisplay::WindowManager::none);
    for (const std::string &setting : display.environment()) {
        const auto equals = setting.find('=');
        qputenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str());
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
