#pragma once

#include "childprocess.h"

#include "xtypes.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// A private X server (Xvfb, 1280 x 1024, 24 bits) on a display number that the server picks
// itself, so that tests can run side by side; optionally with openbox managing its windows.
class VirtualDisplay
{
public:
    enum class WindowManager { none, openbox };

    static constexpr int screenWidth = 1280;
    static constexpr int screenHeight = 1024;

    explicit VirtualDisplay(WindowManager manager);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    const std::string &name() const { return m_name; }
    WindowManager windowManager() const { return m_manager; }
    // This harness's own connection to the server.
    XDisplay *x() const { return m_x; }
    // A private directory that goes with the display, for logs and the like.
    const std::string &directory() const { return m_runtimeDir; }
    // What a program needs in its environment to use this server and nothing else.
    std::vector<std::string> environment() const;

    // Runs an X client program (xdotool, say) on this display to its end; returns its standard
    // output, and fails the test when it does not end well.
    std::string run(const std::vector<std::string> &argv);

    // Reads a property of `window`: its items as numbers (format 32) or its bytes (format 8).
    std::vector<long> cardinalProperty(XWindowId window, const char *name) const;
    std::string textProperty(XWindowId window, const char *name) const;

private:
    WindowManager m_manager;
    std::string m_name;
    std::string m_runtimeDir;
    std::unique_ptr<ChildProcess> m_server;
    std::unique_ptr<ChildProcess> m_windowManager;
    XDisplay *m_x = nullptr;
};

void PrintTo(VirtualDisplay::WindowManager manager, std::ostream *out);
