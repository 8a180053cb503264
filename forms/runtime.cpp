#include "runtime.h"

#include "description.h"
#include "form.h"
#include "picture.h"
#include "picturedecoding.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <malloc.h>
#include <memory>
#include <optional>
#include <utility>

namespace forms {

namespace {
[[noreturn]] void stop(const std::string &message, int status)
{
    std::fflush(stdout);
    std::fprintf(stderr, "kovrel: %s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(status);
}

[[noreturn]] void cannotBuild(const std::exception &error)
{
    stop(std::string("cannot build the window from its description: ") + error.what(), 2);
}
} // namespace

int start(std::span<const std::byte> description, const WindowFactory &makeWindow)
{
    // The program takes nothing from its command line: Qt sees only the program's name.
    int argc = 1;
    char name[] = "kovrel";
    char *argv[] = {name, nullptr};
    // Reading and checking the description (which copies every picture's stream out of it),
    // then decoding its pictures, take about as long as Qt takes to start: they run on other
    // threads meanwhile. A description that cannot be read still ends the program before any
    // window shows.
    auto reading = std::async(std::launch::async, [description] {
        auto read = std::make_unique<const ControlDescription>(readDescription(description));
        PictureDecoding pictures(*read);
        return std::pair(std::move(read), std::move(pictures));
    });
    std::optional<QApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    std::unique_ptr<const ControlDescription> read;
    std::unique_ptr<Form> window;
    try {
        auto [stored, pictures] = reading.get();
        read = std::move(stored);
        window = makeWindow(*read, std::move(pictures));
    } catch (const std::exception &error) {
        cannotBuild(error);
    }
    window->start();
    // The description's copy of the pictures is not needed now that they are decoded: free it,
    // and give the heap that it leaves free back to the system rather than keep it for the whole
    // run. Both once the window is on its way to the screen, not before.
    read.reset();
    malloc_trim(0);
    return QApplication::exec();
}

void doEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void end()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

void fail(const std::string &message)
{
    stop("run-time error: " + message, 1);
}

char16_t keyText(std::int16_t keyCode)
{
    return static_cast<char16_t>(keyCode);
}

std::size_t checkedIndex(std::int32_t index, std::size_t size, const char *table)
{
    if (static_cast<std::uint32_t>(index) >= size)
        fail(std::string("subscript ") + std::to_string(index) + " out of range of " + table);
    return static_cast<std::size_t>(index);
}

} // namespace forms
