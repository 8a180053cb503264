#include "runningviewer.h"

#include "waituntil.h"
#include "viewersession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const char *const titleWord = "Kovrel CVJ";
constexpr std::chrono::seconds startDeadline{30};

struct ImageDeleter
{
    void operator()(XImage *image) const { XDestroyImage(image); }
};

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now()
                                                                 - start);
}

} // namespace

RunningViewer::RunningViewer(VirtualDisplay &display, const FrameMatcher &frames)
    : m_display(display)
    , m_frames(frames)
    , m_process(
          [&display] {
              // The pointer starts in the middle of the screen, over where the window will be;
              // moved aside, it cannot reach the window as a mouse move that no test made.
              display.run({"xdotool", "mousemove", "--sync", "0", "0"});
              return std::vector<std::string>{KOVREL_BINARY};
          }(),
          ChildProcess::Options{display.environment(), display.directory() + "/kovrel.log", false})
{
    // Start-up takes a moment more on a busy machine than any other step.
    const bool shown = waitUntil(
        [this] { return m_process.running() && (m_window = findWindow()); }, startDeadline);
    if (!shown) {
        const auto status = m_process.waitForExit(std::chrono::milliseconds(0));
        std::ifstream log(display.directory() + "/kovrel.log");
        const std::string output((std::istreambuf_iterator<char>(log)), {});
        throw std::runtime_error(
            (status ? "the viewer ended at start with status " + std::to_string(*status)
                    : std::string("the viewer's window never showed"))
            + "; it wrote: " + output);
    }
    // Keys go where the focus is: wait until the window has it, as the program asks at start.
    const bool focused = waitUntil(
        [this] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(m_display.x(), &focus, &revert);
            return focus == m_window;
        },
        startDeadline);
    if (!focused)
        throw std::runtime_error("the viewer's window never got the input focus");
}

XWindowId RunningViewer::findWindow() const
{
    // The viewer's window is a child of the root, or of the frame that a window manager has put
    // around it.
    Display *x = m_display.x();
    const auto isViewer = [&](Window w) {
        XWindowAttributes attributes{};
        return m_display.textProperty(w, "WM_NAME").find(titleWord) != std::string::npos
               && XGetWindowAttributes(x, w, &attributes) && attributes.map_state == IsViewable;
    };
    const auto children = [&](Window w) {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(x, w, &root, &parent, &list, &count) && list) {
            result.assign(list, list + count);
            XFree(list);
        }
        return result;
    };
    for (const Window top : children(DefaultRootWindow(x))) {
        if (isViewer(top))
            return top;
        for (const Window inner : children(top))
            if (isViewer(inner))
                return inner;
    }
    return 0;
}

RunningViewer::Geometry RunningViewer::geometry() const
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display.x(), m_window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(m_display.x(), m_window, DefaultRootWindow(m_display.x()), 0, 0, &x, &y,
                          &child);
    return {x, y, attributes.width, attributes.height};
}

std::optional<int> RunningViewer::shownFrame() const
{
    std::unique_ptr<XImage, ImageDeleter> grab(
        XGetImage(m_display.x(), m_window, 0, m_frames.bandTop(), FrameMatcher::windowWidth,
                  FrameMatcher::bandHeight, AllPlanes, ZPixmap));
    if (!grab)
        return std::nullopt;
    return m_frames.identify(*grab);
}

int RunningViewer::waitForAnyFrame()
{
    std::optional<int> frame;
    if (!waitUntil([&] { return (frame = shownFrame()).has_value(); })) {
        ADD_FAILURE() << "the window never showed a frame";
        return 0;
    }
    return *frame;
}

std::optional<int> RunningViewer::waitForChange(int from, std::chrono::milliseconds timeout)
{
    std::optional<int> frame;
    waitUntil([&] { return (frame = shownFrame()).has_value() && *frame != from; }, timeout);
    return frame && *frame != from ? frame : std::nullopt;
}

std::vector<int> RunningViewer::closelyWatchedMoves(int &frame, int count,
                                                   std::chrono::milliseconds timeout)
{
    // Ticks at the fastest speed are a screen refresh apart (16.7 ms at 60 Hz), and one that runs
    // late is followed by the next on the beat, so two can come closer than that; but not three
    // within this.
    constexpr auto close = std::chrono::milliseconds(12);
    using clock = std::chrono::steady_clock;
    std::vector<int> moves;
    const auto end = clock::now() + timeout;
    auto lookStarted = clock::now();
    std::optional<int> seen = shownFrame();
    while (static_cast<int>(moves.size()) < count && clock::now() < end) {
        const auto previousLookStarted = lookStarted;
        lookStarted = clock::now();
        const std::optional<int> now = shownFrame();
        const bool closeLooks = clock::now() - previousLookStarted < close;
        if (now && seen && *now != *seen && closeLooks)
            moves.push_back(framesMoved(*seen, *now));
        if (now)
            seen = now;
    }
    if (seen)
        frame = *seen;
    return moves;
}

int RunningViewer::waitUntilSteady(std::chrono::milliseconds quiet, std::vector<int> *changes)
{
    int frame = waitForAnyFrame();
    if (changes)
        changes->push_back(frame);
    auto since_change = std::chrono::steady_clock::now();
    const bool steady = waitUntil([&] {
        const auto now = shownFrame();
        if (now && *now != frame) {
            frame = *now;
            since_change = std::chrono::steady_clock::now();
            if (changes)
                changes->push_back(frame);
        }
        return since(since_change) >= quiet;
    });
    if (!steady)
        ADD_FAILURE() << "the shown frame never stayed put";
    return frame;
}

std::optional<int> RunningViewer::watchForChange(int frame, std::chrono::milliseconds duration)
{
    return waitForChange(frame, duration);
}

void RunningViewer::key(const std::string &keysym)
{
    m_display.run({"xdotool", "key", keysym});
}

void RunningViewer::moveMouse(int x, int y)
{
    m_display.run({"xdotool", "mousemove", "--sync", "--window", std::to_string(m_window),
                   std::to_string(x), std::to_string(y)});
}

void RunningViewer::click()
{
    m_display.run({"xdotool", "click", "1"});
}

void RunningViewer::doubleClick()
{
    m_display.run({"xdotool", "click", "--repeat", "2", "--delay", "50", "1"});
}
