#include "runningviewer.h"

#include "viewersession.h"
#include "waituntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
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

int RunningViewer::waitUntilTurning()
{
    std::optional<int> frame;
    if (!waitUntil([&] { return (frame = shownFrame()).has_value() && *frame != 1; })) {
        ADD_FAILURE() << "the joint never started turning";
        return 1;
    }
    return *frame;
}

std::optional<int> RunningViewer::waitForChange(int from, std::chrono::milliseconds timeout)
{
    std::optional<int> frame;
    waitUntil([&] { return (frame = shownFrame()).has_value() && *frame != from; }, timeout);
    return frame && *frame != from ? frame : std::nullopt;
}

std::vector<int> RunningViewer::waitForMoves(int &frame, const Ways &ways,
                                             std::chrono::milliseconds thenStill)
{
    std::vector<int> moves;
    const auto fits = [&](bool whole) {
        return std::any_of(ways.begin(), ways.end(), [&](const std::vector<int> &way) {
            return whole ? way == moves
                         : way.size() >= moves.size()
                               && std::equal(moves.begin(), moves.end(), way.begin());
        });
    };
    const auto text = [](const std::vector<int> &list) {
        std::string out = "[";
        for (const int m : list)
            out += (out.size() > 1 ? " " : "") + std::to_string(m);
        return out + "]";
    };
    for (;;) {
        const bool whole = fits(true);
        if (whole && thenStill.count() == 0)
            return moves;
        // Once the moves make a whole way, a frame that stays is the end of them; until then,
        // the joint must move on, however long a busy machine takes.
        const auto next = waitForChange(frame, whole ? thenStill : pollDeadline);
        if (!next) {
            if (!whole)
                ADD_FAILURE() << "the joint stopped at frame " << frame << " after moving "
                              << text(moves);
            return moves;
        }
        moves.push_back(framesMoved(frame, *next));
        frame = *next;
        if (!fits(false)) {
            std::string expected;
            for (const auto &way : ways)
                expected += " " + text(way);
            ADD_FAILURE() << "frames moved " << text(moves) << " up to frame " << frame
                          << "; expected one of" << expected;
            return moves;
        }
    }
}

bool RunningViewer::waitForFastTurning(int &frame, int direction, std::chrono::milliseconds timeout)
{
    // Ticks at the fastest speed are a screen refresh apart (16.7 ms at 60 Hz), and one that runs
    // late is followed by the next on the beat, so two can come closer than that; but not three
    // within this.
    constexpr auto close = std::chrono::milliseconds(12);
    constexpr std::size_t judged = 12;
    using clock = std::chrono::steady_clock;
    // The direction of each of the last changes seen by close looks: a change of one or two
    // frames tells it; a bigger one, which only a look held up can see, tells none (0).
    std::deque<int> recent;
    const auto end = clock::now() + timeout;
    auto lookStarted = clock::now();
    std::optional<int> seen = shownFrame();
    bool turning = false;
    while (!turning && clock::now() < end) {
        const auto previousLookStarted = lookStarted;
        lookStarted = clock::now();
        const std::optional<int> now = shownFrame();
        const bool closeLooks = clock::now() - previousLookStarted < close;
        if (now && seen && *now != *seen && closeLooks) {
            const int moved = framesMoved(*seen, *now);
            recent.push_back(std::abs(moved) <= 2 ? (moved > 0 ? 1 : -1) : 0);
            if (recent.size() > judged)
                recent.pop_front();
        }
        if (now)
            seen = now;
        const auto with = std::count(recent.begin(), recent.end(), direction);
        const auto against = std::count(recent.begin(), recent.end(), -direction);
        turning = recent.size() == judged && with >= 3 * against + 3;
    }
    if (seen)
        frame = *seen;
    return turning;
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
