#include "x11frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <array>
#include <cstdint>
#include <cstdlib>

#include <xcb/xcb.h>

namespace forms {

namespace {
// The fields of _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
enum : std::uint32_t {
    hintFunctions = 1u << 0,
    hintDecorations = 1u << 1,
    functionMove = 1u << 2,
    functionMinimize = 1u << 3,
    functionMaximize = 1u << 4,
    functionClose = 1u << 5,
    decorationBorder = 1u << 1,
    decorationTitle = 1u << 3,
    decorationMenu = 1u << 4,
    decorationMinimize = 1u << 5,
    decorationMaximize = 1u << 6,
};
} // namespace

void setX11FrameHints(QWidget &window, const FrameHints &hints)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;

    std::uint32_t functions = functionMove;
    std::uint32_t decorations = decorationBorder | decorationTitle;
    if (hints.systemMenu) {
        functions |= functionClose;
        decorations |= decorationMenu;
    }
    if (hints.minimize) {
        functions |= functionMinimize;
        decorations |= decorationMinimize;
    }
    if (hints.maximize) {
        functions |= functionMaximize;
        decorations |= decorationMaximize;
    }
    const std::array<std::uint32_t, 5> value{hintFunctions | hintDecorations, functions,
                                             decorations, 0, 0};

    // The property's name is sent before the native window is made: making it waits on the X
    // server more than once, so the answer is back by the time it is read, not a round trip of
    // its own.
    const char name[] = "_MOTIF_WM_HINTS";
    const xcb_intern_atom_cookie_t request = xcb_intern_atom(connection, 0, sizeof name - 1, name);
    const auto native = static_cast<xcb_window_t>(window.winId());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(connection, request, nullptr);
    if (!atom)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, atom->atom, atom->atom, 32,
                        static_cast<std::uint32_t>(value.size()), value.data());
    xcb_flush(connection);
    std::free(atom);
}

} // namespace forms
