// kovrel-bench-empty: the yardstick for start-up time and memory, an empty Qt Widgets window of
// the viewer's size built the same way (no command-line arguments reach Qt, fixed size, centred),
// with no pictures and no handlers.
#include "viewerlikewindow.h"

#include <QApplication>

int main()
{
    int argc = 1;
    char name[] = "kovrel-bench-empty";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const auto window = viewerLikeWindow(QStringLiteral("Kovrel bench empty window"));
    window->show();
    window->activateWindow();
    return QApplication::exec();
}
