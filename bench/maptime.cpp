// kovrel-bench-maptime: starts a program and reports how long it took until its window was on
// screen.
//
//   kovrel-bench-maptime [-o FILE] TITLE-PREFIX PROGRAM [ARGUMENT...]
//
// Watches the root window for MapNotify before starting the program, so that no map can slip by
// unseen, and stops the clock at the first map of a top-level window whose title starts with
// TITLE-PREFIX. Prints "PID WINDOW MILLISECONDS" and leaves the program running; the program's
// standard output and error go to FILE (default /dev/null), so that a caller reading our output
// through a pipe is not held open by the program. Exits with status 1, after killing the
// program, when no such window maps within 30 seconds or the program ends first.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// The window's title as the program set it: _NET_WM_NAME (UTF-8), else WM_NAME.
std::optional<std::string> windowTitle(Display *display, Window window)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data)
            == Success
        && data) {
        std::string title(reinterpret_cast<const char *>(data), count);
        XFree(data);
        if (type == utf8)
            return title;
    }
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return std::nullopt;
}

// The window may be gone by the time we ask about it; that is no reason to stop.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

[[noreturn]] void giveUp(pid_t child, const char *why)
{
    std::fprintf(stderr, "kovrel-bench-maptime: %s\n", why);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    const char *outputPath = "/dev/null";
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
        outputPath = argv[2];
        first = 3;
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [-o FILE] TITLE-PREFIX PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    const std::string prefix = argv[first];
    char **command = argv + first + 1;

    // A server busy tearing down the last program's connection may refuse us for a moment.
    Display *display = XOpenDisplay(nullptr);
    for (int attempt = 0; !display && attempt < 20; ++attempt) {
        usleep(100'000);
        display = XOpenDisplay(nullptr);
    }
    if (!display)
        giveUp(0, "cannot open the display");
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    // The program must not inherit our connection to the server.
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

    const int output = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0)
        giveUp(0, "cannot open the output file");

    const auto started = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        giveUp(0, "cannot fork");
    if (child == 0) {
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execvp(command[0], command);
        _exit(127);
    }
    close(output);

    const auto deadline = started + std::chrono::seconds(30);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.event != root)
                continue;
            const auto mapped = Clock::now();
            const auto title = windowTitle(display, event.xmap.window);
            if (!title || title->rfind(prefix, 0) != 0)
                continue;
            const std::chrono::duration<double, std::milli> took = mapped - started;
            std::printf("%d %lu %.3f\n", static_cast<int>(child), event.xmap.window, took.count());
            XCloseDisplay(display);
            return 0;
        }
        if (waitpid(child, nullptr, WNOHANG) == child)
            giveUp(0, "the program ended before its window mapped");
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            giveUp(child, "no window with that title mapped within 30 seconds");
        // Wake at least every 100 ms to notice a program that ended.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
    }
}
