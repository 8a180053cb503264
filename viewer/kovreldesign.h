#pragma once

#include "description.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// The window as it was laid out, value by value; the build writes it into the stored window
// description that the program reads at start.
namespace kovrel {

inline constexpr int frameCount = 8;

// `frames` holds the JPEG streams of frames 1 to 8, or nothing for a window without them.
forms::ControlDescription windowDesign(std::span<const std::vector<std::byte>> frames);

} // namespace kovrel
