#include "embeddeddescription.h"
#include "kovrel.h"
#include "runtime.h"

int main()
{
    return forms::start(embeddedDescription(), [](const forms::ControlDescription &description) {
        return std::make_unique<Kovrel>(description);
    });
}
