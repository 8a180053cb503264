#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <memory>

// An empty window built as the viewer's is: its flags, a fixed 1000 x 500 and centred on the
// screen, with no controls. The yardsticks that the viewer's start-up is measured against.
inline std::unique_ptr<QWidget> viewerLikeWindow(const QString &title)
{
    auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint
                                                         | Qt::WindowTitleHint);
    window->setWindowTitle(title);
    window->setFixedSize(1000, 500);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(0, 0), window->size());
        placed.moveCenter(screen->availableGeometry().center());
        window->move(placed.topLeft());
    }
    return window;
}
