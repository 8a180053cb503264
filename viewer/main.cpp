#include "embeddeddescription.h"
#include "kovrel.h"
#include "runtime.h"

#include <cstdint>
#include <span>

#include <sys/mman.h>
#include <unistd.h>

namespace {
// The embedded description is read once, at start: once the window is built from it, its pages
// of the executable's read-only data (about 1.2 MiB of JPEG streams) need not stay resident for
// the whole run. They are file-backed and never written, so should anything touch them again
// the system reads them back from the executable.
void releasePages(std::span<const std::byte> bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t begin = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + bytes.size()) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
}
} // namespace

int main()
{
    return forms::start(embeddedDescription(), [](const forms::ControlDescription &description,
                                                  forms::PictureDecoding pictures) {
        auto window = std::make_unique<Kovrel>(description, std::move(pictures));
        releasePages(embeddedDescription());
        return window;
    });
}
