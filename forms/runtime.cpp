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
#include <malloc.h>
#include <optional>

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

// Once the window is built the description is done with: drop its pages (about 1.2 MiB of JPEG
// streams) and give the heap that the decoding left free back to the system, rather than keep
// them for the whole run.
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
    std::optional<QApplication> app;
    std::unique_ptr<Form> window;
    {
        std::optional<ControlDescription> read;
        try {
            read = readDescription(description);
        } catch (const std::exception &error) {
            cannotBuild(error);
        }
        // Decoding the pictures takes about as long as Qt takes to start: do both at once.
        PictureDecoding pictures(*read);
        if (!QCoreApplication::instance()) {
            const PlatformStartWatch watch([] { stop("cannot open " + displayTried(), 3); });
            app.emplace(argc, argv);
        }
        try {
            window = makeWindow(*read, std::move(pictures));
        } catch (const std::exception &error) {
            cannotBuild(error);
        }
    }
    releaseStartUpMemory(description);
    window->start();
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
