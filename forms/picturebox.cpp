#include "picturebox.h"

#include "userscale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace forms {

namespace {

std::int16_t buttonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return static_cast<std::int16_t>(code);
}

std::int16_t shiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return static_cast<std::int16_t>(code);
}

} // namespace

PictureBox::PictureBox(const ControlDescription &description, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QString::fromStdString(description.name));
    // The sunken two-pixel frame of a classic picture box; what lies inside it is the inner area.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    const Bounds bounds = description.bounds.value_or(Bounds{0, 0, 1500, 1500});
    setGeometry(bounds.left / twipsPerPixel, bounds.top / twipsPerPixel,
                bounds.width / twipsPerPixel, bounds.height / twipsPerPixel);
    const QRect inner = contentsRect();
    m_scale = description.scale.value_or(
        Scale{0.0f, 0.0f, static_cast<float>(inner.width()), static_cast<float>(inner.height())});
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent covers every pixel itself, so Qt need not clear the box first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(PictureRef picture)
{
    if (picture == m_picture)
        return;
    m_picture = std::move(picture);
    repaint(contentsRect());
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect inner = contentsRect();
    QRegion background = event->region() & inner;
    if (m_picture) {
        const QRect shown = QRect(inner.topLeft(), m_picture->size()) & inner;
        painter.drawImage(shown.topLeft(), *m_picture, QRect(QPoint(0, 0), shown.size()));
        background -= shown;
    }
    for (const QRect &rect : background)
        painter.fillRect(rect, Qt::black);
    drawFrame(&painter);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    // Keys that type nothing (Shift, arrows, F1, ...) give no character and no event.
    const QString text = event->text();
    if (text.isEmpty()) {
        QFrame::keyPressEvent(event);
        return;
    }
    for (const QChar c : text)
        emit keyPress(static_cast<std::int16_t>(c.unicode()));
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_clickPending = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button over the part of the box that can be
    // seen, not part of a double-click; dragging off it before letting go cancels it.
    if (event->button() != Qt::LeftButton || !m_clickPending)
        return;
    m_clickPending = false;
    if (seenRect().contains(event->position().toPoint()))
        emit click();
}

QRect PictureBox::seenRect() const
{
    // What reaches beyond the window, or beyond any container on the way, is cut off.
    QRect seen = rect();
    for (const QWidget *w = isWindow() ? nullptr : parentWidget(); w;
         w = w->isWindow() ? nullptr : w->parentWidget())
        seen &= QRect(mapFrom(w, QPoint(0, 0)), w->size());
    return seen;
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_clickPending = false;
    emit dblClick();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QRect inner = contentsRect();
    const QPointF at = event->position() - QPointF(inner.topLeft());
    emit mouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()),
                   toUserScale(at.x(), inner.width(), m_scale.left, m_scale.width),
                   toUserScale(at.y(), inner.height(), m_scale.top, m_scale.height));
}

} // namespace forms
