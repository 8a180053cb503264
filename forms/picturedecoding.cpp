/*
 * Starts one decode per image control that has a picture, each on its own thread, walking the tree
 * depth first; results() then waits on them in that order and maps each control's address to its
 * picture.
 */
#include "picturedecoding.h"

namespace forms {

namespace {
void startDecoding(const ControlDescription &container,
                   std::vector<std::pair<const ControlDescription *, std::future<PictureRef>>> &out)
{
    for (const auto &c : container.controls) {
        // Each task holds a reference to its control, so the description must outlive every wait.
        if (c.type == ControlType::Image && !c.picture.empty())
            out.emplace_back(
                &c, std::async(std::launch::async, [&c] { return decodeJpeg(c.picture); }));
        startDecoding(c, out);
    }
}
} // namespace

PictureDecoding::PictureDecoding(const ControlDescription &window)
{
    startDecoding(window, m_decoding);
}

std::map<const ControlDescription *, PictureRef> PictureDecoding::results()
{
    std::map<const ControlDescription *, PictureRef> pictures;
    for (auto &[image, decoding] : m_decoding) {
        try {
            pictures[image] = decoding.get();
        } catch (const PictureError &error) {
            throw PictureError("the picture of " + controlLabel(*image) + ": " + error.what());
        }
    }
    return pictures;
}

} // namespace forms
