// kovrel-bench-floor: the floor for the viewer's start-up on Qt Widgets. It does only what the
// viewer cannot leave out: reads the eight frames, decodes them on eight threads (by the viewer's
// own decoding code) while QApplication starts, and once all eight are decoded shows an empty
// window of the viewer's size, flags and place (fixed 1000 x 500, centred on the screen). No
// window description, no controls, no frame hints.
//
//   kovrel-bench-floor FRAME1.jpg ... FRAME8.jpg
#include "fileio.h"
#include "picture.h"
#include "viewerlikewindow.h"

#include <QApplication>

#include <array>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr int frameCount = 8;

// The frame in `path`, decoded; null when it cannot be read or decoded.
forms::PictureRef readAndDecode(const char *path)
{
    try {
        return forms::decodeJpeg(readFile(path));
    } catch (const std::exception &) {
        return nullptr;
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != frameCount + 1) {
        std::fprintf(stderr, "usage: kovrel-bench-floor FRAME1.jpg ... FRAME8.jpg\n");
        return 2;
    }
    std::array<forms::PictureRef, frameCount> frames;
    std::vector<std::thread> decoding;
    for (int i = 0; i < frameCount; ++i)
        decoding.emplace_back(
            [&frames, i, path = argv[i + 1]] { frames[i] = readAndDecode(path); });

    int qtArgc = 1;
    char name[] = "kovrel-bench-floor";
    char *qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    const auto window = viewerLikeWindow(QStringLiteral("Kovrel bench floor window"));
    for (auto &thread : decoding)
        thread.join();
    for (int i = 0; i < frameCount; ++i) {
        if (!frames[i] || frames[i]->size() != QSize(1000, 500)) {
            std::fprintf(stderr, "kovrel-bench-floor: %s is not a 1000 x 500 frame\n", argv[i + 1]);
            return 1;
        }
    }
    window->show();
    window->activateWindow();
    return QApplication::exec();
}
