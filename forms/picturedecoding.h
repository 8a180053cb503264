#pragma once

#include "description.h"
#include "picture.h"

#include <future>
#include <map>
#include <utility>
#include <vector>

namespace forms {

// The pictures of a window description, decoded side by side on other threads from the moment
// this is made: building the window waits for the slowest of them rather than for all in turn,
// and the run time can have them decode while Qt starts.
class PictureDecoding
{
public:
    // `window` must outlive this.
    explicit PictureDecoding(const ControlDescription &window);

    // Waits for every picture, by the image control that holds it; throws PictureError naming
    // the first control whose picture does not decode.
    std::map<const ControlDescription *, PictureRef> results();

private:
    std::vector<std::pair<const ControlDescription *, std::future<PictureRef>>> m_decoding;
};

} // namespace forms
