#include "runtime.h"

#include "description.h"
#include "form.h"
#include "picture.h"
#include "picturedecoding.h"
#include "platformstart.h"

#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <malloc.h>
#include <memory>
#include <optional>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace forms {

namespace {
std::string programName;

[[noreturn]] void stop(const std::string &message, int status)
{
    std::fflush(stdout);
    const std::string line = (programName.empty() ? "" : programName + ": ") + message + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(status);
}

[[noreturn]] void cannotBuild(const std::exception &error)
{
    stop(std::string("cannot build the window from its description: ") + error.what(), 2);
}

// Drops the description's pages (about 1.2 MiB of JPEG streams in the executable's read-only
// data, reloaded from the file should anything touch them again) and gives the heap that reading
// and decoding left free back to the system, rather than keep them for the whole run.
void releaseStartUpMemory(std::span<const std::byte> description)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(description.data());
    const std::uintptr_t begin = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + description.size()) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
    malloc_trim(0);
}
} // namespace

int start(std::string_view program, std::span<const std::byte> description,
          const WindowFactory &makeWindow)
{
    programName = program;
    // The program takes nothing from its command line: Qt sees only the program's name.
    int argc = 1;
    std::string name(program);
    char *argv[] = {name.data(), nullptr};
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
    if (!QCoreApplication::instance()) {
        const PlatformStartWatch watch([] { stop("cannot open " + displayTried(), 3); });
        app.emplace(argc, argv);
    }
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
    // Once the window is on its way to the screen, not before: the description and the run time's
    // copy of it are done with.
    read.reset();
    releaseStartUpMemory(description);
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
