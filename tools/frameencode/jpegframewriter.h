#pragma once

#include <cstdint>
#include <vector>

class RgbImage;

// Encodes a frame the way the viewer's frames are stored: baseline JFIF 1.01 at 100 dots
// per inch, 4:2:0, every quantisation entry 1, the standard (not optimised) Huffman tables,
// one table per DQT and DHT segment, one interleaved scan, nothing else. The header up to
// the start of scan is then the same 623 bytes for every frame of the same size.
class JpegFrameWriter
{
public:
    static std::vector<std::uint8_t> encode(const RgbImage &image);
};
