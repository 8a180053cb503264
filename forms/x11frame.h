#pragma once

class QWidget;

namespace forms {

// What the window manager's frame around a window offers besides moving it. The frame is never
// sizable: the windows of this run time have a fixed single border.
struct FrameHints
{
    bool systemMenu = true; // the window menu and the close button
    bool minimize = true;
    bool maximize = true;
};

// Writes the window's _MOTIF_WM_HINTS, which window managers on X11 read when the window is
// mapped, so call it before the first show. For a window without a close, minimise or maximise
// button Qt writes only the functions, move and resize, and no decorations: a window manager then
// draws every button and offers resizing. These hints state the decorations (the border, the
// title and only the buttons asked for) and the functions without resize. Does nothing on other
// platforms.
void setX11FrameHints(QWidget &window, const FrameHints &hints);

} // namespace forms
