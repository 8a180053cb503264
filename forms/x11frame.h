#pragma once

class QWidget;

namespace forms {

// What the window manager's frame around a window offers.
struct FrameHints
{
    bool resizable = true;
    bool systemMenu = true; // the window menu and the close button
    bool minimize = true;
    bool maximize = true;
};

// States the frame's functions and decorations in the window's _MOTIF_WM_HINTS, which window
// managers on X11 read when the window is mapped, so call it before the first show. Qt writes
// only the functions, and leaves out no close button, so without this a window manager shows
// every button. Does nothing on other platforms.
void setX11FrameHints(QWidget &window, const FrameHints &hints);

} // namespace forms
