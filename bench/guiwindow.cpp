// kovrel-bench-gui: two more yardsticks for start-up time, built on Qt Gui alone (no Widgets), to
// show how fast any Qt window of the viewer's size can be on screen here.
//
//   kovrel-bench-gui           an empty window: Qt's floor, without the Widgets library and
//                              QApplication's start;
//   kovrel-bench-gui decode    the same window, shown only after the viewer's eight frames are
//                              decoded: read from the embedded description and decoded side by
//                              side while Qt starts, by the viewer's own code, one of them
//                              painted. What no Qt-based viewer of these frames can beat.
#include "description.h"
#include "embeddeddescription.h"
#include "picturedecoding.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

class Window : public QRasterWindow
{
public:
    forms::PictureRef picture;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
        if (picture)
            painter.drawImage(0, 0, *picture);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const bool decode = argc > 1 && std::strcmp(argv[1], "decode") == 0;
    std::optional<forms::ControlDescription> description;
    std::optional<forms::PictureDecoding> decoding;
    if (decode) {
        description = forms::readDescription(embeddedDescription());
        decoding.emplace(*description);
    }
    int qtArgc = 1;
    char name[] = "kovrel-bench-gui";
    char *qtArgv[] = {name, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    Window window;
    window.setTitle(decode ? QStringLiteral("Kovrel bench gui window, frames decoded")
                           : QStringLiteral("Kovrel bench gui window, empty"));
    window.setMinimumSize(QSize(1000, 500));
    window.setMaximumSize(QSize(1000, 500));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect placed(QPoint(0, 0), QSize(1000, 500));
        placed.moveCenter(screen->availableGeometry().center());
        window.setGeometry(placed);
    }
    if (decoding) {
        const auto pictures = decoding->results();
        if (pictures.size() != 8) {
            std::fprintf(stderr, "kovrel-bench-gui: %zu pictures, not 8\n", pictures.size());
            return 1;
        }
        window.picture = pictures.begin()->second;
    }
    window.show();
    return QGuiApplication::exec();
}
