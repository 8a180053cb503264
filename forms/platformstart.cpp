/*
 * Holds back every Qt log message while the watch lives, then hands them in order to the handler
 * that was there before, and calls the given function at once on a fatal message. displayTried
 * names the display Qt will try to open, for a message when it cannot start.
 */
#include "platformstart.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <vector>

namespace forms {

namespace {
// The context's strings are copied, with null turned into empty, so a held message needs none of
// the caller's pointers after the call.
struct HeldMessage
{
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
void (*onCannotStart)() = nullptr;
QtMessageHandler previousHandler = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Qt aborts after a fatal message, so the callback cannot wait for the replay.
    if (type == QtFatalMsg)
        onCannotStart();
    const std::lock_guard lock(heldLock);
    held.push_back({type, context.file ? context.file : "",
                    context.function ? context.function : "",
                    context.category ? context.category : "", context.line, text});
}
} // namespace

PlatformStartWatch::PlatformStartWatch(void (*cannotStart)())
{
    onCannotStart = cannotStart;
    previousHandler = qInstallMessageHandler(holdMessage);
}

PlatformStartWatch::~PlatformStartWatch()
{
    // The old handler goes back first, so the replayed messages reach it rather than the held
    // list.
    qInstallMessageHandler(previousHandler);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage &m : messages)
        qt_message_output(
            m.type,
            QMessageLogContext(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str()),
            m.text);
}

std::string displayTried()
{
    // Qt's choice of platform: the first in QT_QPA_PLATFORM ("xcb;offscreen", "xcb:option"), or
    // X11 unless the session is a Wayland one.
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (!platforms.isEmpty()) {
        // With "xcb:opt;offscreen" the first entry is "xcb:opt" and its name "xcb", so the X
        // display is checked below.
        if (platforms.split(';').front().split(':').front().trimmed() != "xcb")
            return "the display of the platform in QT_QPA_PLATFORM=" + platforms.toStdString();
    } else if (qgetenv("XDG_SESSION_TYPE") == "wayland") {
        return "the Wayland display (XDG_SESSION_TYPE=wayland)";
    }
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        return "the X display: DISPLAY is not set";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "the X display: DISPLAY is empty";
    return "the X display: DISPLAY=" + display.toStdString();
}

} // namespace forms
