#pragma once

#include <string>
#include <sys/types.h>

// A private X server for tests that need a real display: Xvfb on a display number that it picks
// itself, so that tests can run side by side. It ends with the object.
class Xvfb
{
public:
    explicit Xvfb(const char *screen = "1280x1024x24");
    ~Xvfb();
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    // ":N", for DISPLAY.
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};
