#pragma once

#include <cstddef>
#include <span>

// The window description that the build wrote from the window's design and the frames.
std::span<const std::byte> embeddedDescription();
