#pragma once

#include <string>

namespace forms {

// While it lives, holds back Qt's messages, for the time in which the application object starts
// Qt's window-system platform. When the platform does not start (there is no display to show the
// windows on), Qt ends the program through a fatal message with advice that does not apply here:
// `cannotStart` is called in its place, and must not return; the messages held back, which only
// explain the failure, are dropped. Once the platform has started, they go out as usual.
class PlatformStartWatch
{
public:
    explicit PlatformStartWatch(void (*cannotStart)());
    ~PlatformStartWatch();
    PlatformStartWatch(const PlatformStartWatch &) = delete;
    PlatformStartWatch &operator=(const PlatformStartWatch &) = delete;
};

// The display that Qt is trying, for a message: "the X display: DISPLAY=:9" (or "DISPLAY is not
// set", "DISPLAY is empty"), or that of another platform that QT_QPA_PLATFORM or a Wayland
// session chooses.
std::string displayTried();

} // namespace forms
