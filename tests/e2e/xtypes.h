#pragma once

// Xlib's types, named without its headers: they define macros (None, Status, Bool) that clash
// with Qt's and GoogleTest's, so only .cpp files include them, and last.
struct _XDisplay;
struct _XImage;
using XDisplay = _XDisplay;
using XImageData = _XImage;
using XWindowId = unsigned long;
