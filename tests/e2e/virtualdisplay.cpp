#include "virtualdisplay.h"

#include "waituntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

// A window that vanishes while the harness looks at it (the viewer ending on ESC, say) is no
// reason to end the test program, which is Xlib's default.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// Reads the display number that Xvfb writes once it accepts connections.
std::string readDisplayNumber(int fd)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + pollDeadline;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw std::runtime_error("Xvfb did not report its display number");
        pollfd wanted{fd, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char buffer[64];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            throw std::runtime_error("Xvfb ended before it reported its display number");
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

VirtualDisplay::VirtualDisplay(WindowManager manager)
    : m_manager(manager)
{
    XSetErrorHandler(ignoreXError);

    char runtimeDir[] = "/tmp/kovrel-e2e-XXXXXX";
    if (!mkdtemp(runtimeDir))
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    m_runtimeDir = runtimeDir;

    // The write end stays open across exec, so that Xvfb can report on it; it is closed here
    // at once so that no later program inherits it.
    int displayPipe[2];
    if (pipe(displayPipe) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    try {
        m_server = std::make_unique<ChildProcess>(
            std::vector<std::string>{
                "Xvfb", "-displayfd", std::to_string(displayPipe[1]), "-screen", "0",
                std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24",
                "-nolisten", "tcp"},
            ChildProcess::Options{{}, m_runtimeDir + "/xvfb.log", false});
    } catch (...) {
        close(displayPipe[0]);
        close(displayPipe[1]);
        throw;
    }
    close(displayPipe[1]);
    try {
        m_name = ":" + readDisplayNumber(displayPipe[0]);
    } catch (...) {
        close(displayPipe[0]);
        throw;
    }
    close(displayPipe[0]);

    m_x = XOpenDisplay(m_name.c_str());
    if (!m_x)
        throw std::runtime_error("cannot connect to " + m_name);

    if (manager == WindowManager::openbox) {
        m_windowManager = std::make_unique<ChildProcess>(
            std::vector<std::string>{"openbox", "--sm-disable"},
            ChildProcess::Options{environment(), m_runtimeDir + "/openbox.log", false});
        // openbox announces itself on the root window once it manages the screen.
        const XWindowId root = DefaultRootWindow(m_x);
        const bool managing = waitUntil([&] {
            const auto check = cardinalProperty(root, "_NET_SUPPORTING_WM_CHECK");
            return !check.empty()
                   && !cardinalProperty(static_cast<XWindowId>(check[0]),
                                        "_NET_SUPPORTING_WM_CHECK")
                           .empty();
        });
        if (!managing)
            throw std::runtime_error("openbox did not take over the screen");
        // openbox announces itself before it is ready for windows, and a window mapped too soon
        // stays unmapped and unmanaged for good. So windows of the harness's own go first, a
        // fresh one every little while, until openbox takes one on; earlier ones stay mapped, as
        // a busy openbox may take one on late.
        const auto manages = [&](Window window) {
            const auto clients = cardinalProperty(root, "_NET_CLIENT_LIST");
            return std::find(clients.begin(), clients.end(), static_cast<long>(window))
                   != clients.end();
        };
        std::vector<Window> probes;
        bool ready = false;
        const auto deadline = std::chrono::steady_clock::now() + pollDeadline;
        while (!ready && std::chrono::steady_clock::now() < deadline) {
            probes.push_back(XCreateSimpleWindow(m_x, root, 0, 0, 10, 10, 0, 0, 0));
            XMapWindow(m_x, probes.back());
            XFlush(m_x);
            ready = waitUntil([&] { return std::any_of(probes.begin(), probes.end(), manages); },
                              std::chrono::milliseconds(250));
        }
        for (const Window probe : probes)
            XDestroyWindow(m_x, probe);
        XFlush(m_x);
        if (!ready)
            throw std::runtime_error("openbox did not take on a window");
    }
}

VirtualDisplay::~VirtualDisplay()
{
    m_windowManager.reset();
    if (m_x)
        XCloseDisplay(m_x);
    m_server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_runtimeDir, ignored);
}

std::vector<std::string> VirtualDisplay::environment() const
{
    return {"DISPLAY=" + m_name, "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + m_runtimeDir,
            "HOME=" + m_runtimeDir, "WAYLAND_DISPLAY="};
}

std::string VirtualDisplay::run(const std::vector<std::string> &argv)
{
    ChildProcess program(argv, ChildProcess::Options{environment(), {}, true});
    const auto status = program.waitForExit(pollDeadline);
    std::string command;
    for (const auto &arg : argv)
        command += arg + " ";
    if (!status)
        ADD_FAILURE() << command << "did not end";
    else if (*status != 0)
        ADD_FAILURE() << command << "ended with status " << *status;
    return status ? program.output() : std::string();
}

std::vector<long> VirtualDisplay::cardinalProperty(XWindowId window, const char *name) const
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(m_x, window, XInternAtom(m_x, name, False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 32) {
            // Xlib hands 32-bit items over as longs.
            const auto *items = reinterpret_cast<const long *>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

std::string VirtualDisplay::textProperty(XWindowId window, const char *name) const
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string text;
    if (XGetWindowProperty(m_x, window, XInternAtom(m_x, name, False), 0, 4096, False,
                           AnyPropertyType, &type, &format, &count, &after, &data)
            == Success
        && data) {
        if (format == 8)
            text.assign(reinterpret_cast<const char *>(data), count);
        XFree(data);
    }
    return text;
}

void PrintTo(VirtualDisplay::WindowManager manager, std::ostream *out)
{
    *out << (manager == VirtualDisplay::WindowManager::none ? "no window manager" : "openbox");
}
