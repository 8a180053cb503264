// kovrel-bench-empty: the yardstick for start-up time and memory, an empty Qt Widgets window of
// the viewer's size built the same way (no command-line arguments reach Qt, fixed size, centred),
// with no pictures and no handlers.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main()
{
    int argc = 1;
    char name[] = "kovrel-bench-empty";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.setWindowTitle(QStringLiteral("Kovrel bench empty window"));
    window.setFixedSize(1000, 500);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(0, 0), window.size());
        placed.moveCenter(screen->availableGeometry().center());
        window.move(placed.topLeft());
    }
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
