/*
 * Runs the program: hands the forms runtime the embedded window description and a factory for the
 * Kovrel window, returning its result as the exit status.
 */
#include "embeddeddescription.h"
#include "kovrel.h"
#include "runtime.h"

int main()
{
    return forms::start(
        "kovrel", embeddedDescription(),
        [](const forms::ControlDescription &description, forms::PictureDecoding pictures) {
            return std::make_unique<Kovrel>(description, std::move(pictures));
        });
}
