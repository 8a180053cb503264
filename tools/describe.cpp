// Writes the window description: the window's design with the eight frame pictures, as the
// binary description and as a C++ source that embeds it in the program.
//
//   kovrel-describe OUT.desc OUT.cpp FRAME1.jpg ... FRAME8.jpg

#include "fileio.h"
#include "kovreldesign.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void writeFile(const char *path, const std::string &contents)
{
    std::ofstream out(path, std::ios::binary);
    out << contents;
    if (!out.flush())
        throw std::runtime_error(std::string("cannot write ") + path);
}

// A string literal of three-digit octal escapes: unambiguous for any byte, and quick to compile
// even at a megabyte and more.
std::string embeddingSource(const std::vector<std::byte> &bytes)
{
    std::string out;
    out.reserve(bytes.size() * 4 + bytes.size() / 16 + 512);
    out += "// Written by kovrel-describe at build time. Do not edit.\n"
           "#include \"embeddeddescription.h\"\n\n"
           "namespace {\n"
           "const unsigned char data[] =\n";
    char escape[5];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 32 == 0)
            out += i == 0 ? "    \"" : "\"\n    \"";
        std::snprintf(escape, sizeof escape, "\\%03o", std::to_integer<unsigned>(bytes[i]));
        out += escape;
    }
    out += "\";\n} // namespace\n\n"
           "std::span<const std::byte> embeddedDescription()\n{\n"
           "    // The literal's own terminating zero is not part of the description.\n"
           "    return std::as_bytes(std::span(data, sizeof data - 1));\n}\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 3 + kovrel::frameCount) {
        std::cerr << "usage: kovrel-describe OUT.desc OUT.cpp [FRAME1.jpg ... FRAME8.jpg]\n";
        return 2;
    }
    try {
        std::vector<std::vector<std::byte>> frames;
        for (int i = 3; i < argc; ++i)
            frames.push_back(readFile(argv[i]));
        const auto description = forms::writeDescription(kovrel::windowDesign(frames));
        writeFile(argv[1], std::string(reinterpret_cast<const char *>(description.data()),
                                       description.size()));
        writeFile(argv[2], embeddingSource(description));
    } catch (const std::exception &error) {
        std::cerr << "kovrel-describe: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
