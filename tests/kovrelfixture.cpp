/*
 * Builds Kovrel windows for unit tests and drives them without a window system. testFrames encodes
 * eight flat-colour JPEG frames once. storedDescription sends the window design with those frames
 * through writeDescription and readDescription, and makeKovrel builds the window from the result
 * with its timer quieted. Input is raised by emitting signals, or by sending Qt events straight to
 * Picture1, so keyboard focus and the real timer play no part. shownFrame reads the result back by
 * comparing picture objects.
 */
#include "kovrelfixture.h"

#include "description.h"
#include "image.h"
#include "kovreldesign.h"
#include "picturebox.h"
#include "timer.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>
#include <limits>

#include <gmock/gmock.h>

std::vector<std::byte> encodeJpeg(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Quality 90. The bytes are copied out before the buffer is destroyed at the end of the
    // function.
    image.save(&buffer, "JPG", 90);
    const QByteArray &data = buffer.data();
    const auto *begin = reinterpret_cast<const std::byte *>(data.constData());
    return {begin, begin + data.size()};
}

const std::vector<std::vector<std::byte>> &testFrames()
{
    // A function-local static, so the frames are encoded once per test program. Frame i is
    // coloured (30i, 255 − 30i, 70i mod 256); frame 4 is (120, 135, 24), so every channel stays
    // within 0 to 255.
    static const auto frames = [] {
        std::vector<std::vector<std::byte>> out;
        for (int i = 1; i <= kovrel::frameCount; ++i) {
            QImage image(1000, 500, QImage::Format_RGB32);
            image.fill(QColor(i * 30, 255 - i * 30, (i * 70) % 256));
            out.push_back(encodeJpeg(image));
        }
        return out;
    }();
    return frames;
}

forms::ControlDescription storedDescription()
{
    // The round trip hands the window what the program would read, not the design object itself.
    return forms::readDescription(forms::writeDescription(kovrel::windowDesign(testFrames())));
}

std::unique_ptr<Kovrel> makeKovrel()
{
    auto window = std::make_unique<Kovrel>(storedDescription());
    // The largest 32-bit interval keeps the timer's own ticks out of any test, so only tick()
    // advances the joint.
    window->Timer1.setInterval(std::numeric_limits<std::int32_t>::max());
    return window;
}

int shownFrame(const Kovrel &window)
{
    const forms::PictureRef &shown = window.Picture1.picture();
    for (std::int16_t i = 1; i <= kovrel::frameCount; ++i)
        if (shown && shown == window.Image1.item(i).picture())
            return i;
    return 0;
}

void tick(Kovrel &window)
{
    emit window.Timer1.timer();
}

void activate(Kovrel &window)
{
    emit window.activate();
}

void PrintTo(const RunningState &s, std::ostream *out)
{
    *out << "{l " << s.l << ", n " << s.n << ", m " << s.m << ", mm " << s.mm << ", nm " << s.nm
         << ", n1 " << s.n1 << ", m1 " << s.m1 << ", mm1 " << s.mm1 << ", hl " << s.hl << ", v1 "
         << s.v1 << ", v2 " << s.v2 << ", XYold " << s.XYold << "}";
}

void typeText(Kovrel &window, const QString &text, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Both events go straight to Picture1, so focus does not decide which widget receives them.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&window.Picture1, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&window.Picture1, &release);
}

namespace {
void sendMouse(Kovrel &window, QEvent::Type type, QPoint pixel, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(pixel);
    // The global position is derived from the widget, so it agrees with the local one.
    QMouseEvent event(type, at, window.Picture1.mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(&window.Picture1, &event);
}
} // namespace

void clickPicture(Kovrel &window)
{
    // A point well inside the 1000 x 500 picture.
    const QPoint at(300, 200);
    sendMouse(window, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(window, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void doubleClickPicture(Kovrel &window)
{
    const QPoint at(300, 200);
    // A whole click comes first, followed by a press, the double-click and a release.
    clickPicture(window);
    sendMouse(window, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(window, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    sendMouse(window, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void movePointer(Kovrel &window, QPoint pixel, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers)
{
    sendMouse(window, QEvent::MouseMove, pixel, Qt::NoButton, buttons, modifiers);
}

void moveTo(Kovrel &window, float X, float Y)
{
    // Emits the signal directly, so no pixel-to-scale mapping takes place.
    emit window.Picture1.mouseMove(0, 0, X, Y);
}

void expectEndsAtOnce(const std::function<void()> &input)
{
    // The input runs in a child process. If it returns, the marker is printed and the child exits
    // with 3. The test therefore passes only when the input itself exits with 0 before the marker.
    EXPECT_EXIT(
        {
            input();
            std::fprintf(stderr, "still running");
            std::exit(3);
        },
        testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("still running")));
}
