/*
 * Loads a whole file as bytes, throwing when it cannot be opened.
 */
#include "fileio.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::vector<std::byte> readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Stream iterators yield char, so the chars are copied again as std::byte.
    const std::vector<char> chars((std::istreambuf_iterator<char>(in)), {});
    const auto *first = reinterpret_cast<const std::byte *>(chars.data());
    std::vector<std::byte> bytes(first, first + chars.size());
    return bytes;
}
