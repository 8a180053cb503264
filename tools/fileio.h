#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The whole of a file, as bytes; throws std::runtime_error when it cannot be read.
std::vector<std::byte> readFile(const std::string &path);
