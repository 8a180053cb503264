#pragma once

#include "description.h"
#include "picture.h"

#include <QFrame>

#include <cstdint>

namespace forms {

// A framed box that shows one picture, unscaled, at the top left of its inner area, and reports
// clicks, double-clicks, typed characters and mouse moves. Mouse positions come in the box's
// user scale, which spans its inner area.
class PictureBox : public QFrame
{
    Q_OBJECT

public:
    PictureBox(const ControlDescription &description, QWidget *parent);

    const PictureRef &picture() const { return m_picture; }
    // Shows `picture` at once: while the box is visible, the picture is painted into the window
    // before this returns, so every picture shown is painted however fast they follow one
    // another. When the screen shows it is up to the window system.
    void setPicture(PictureRef picture);

    const Scale &scale() const { return m_scale; }

signals:
    void click();
    void dblClick();
    // The code of a typed character.
    void keyPress(std::int16_t keyAscii);
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt. x and y in user scale.
    void mouseMove(std::int16_t button, std::int16_t shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The part of the box inside its window, in the box's own coordinates.
    QRect seenRect() const;

    PictureRef m_picture;
    Scale m_scale;
    bool m_clickPending = false; // the left button went down here and no double-click followed
};

} // namespace forms
