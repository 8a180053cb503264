#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, rows top to bottom.
class RgbImage
{
public:
    RgbImage() = default;
    RgbImage(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t> &data() const { return m_data; }

    const std::uint8_t *pixel(int x, int y) const { return &m_data[offset(x, y)]; }
    std::uint8_t *pixel(int x, int y) { return &m_data[offset(x, y)]; }

    // Copies all of source into this picture with its top left corner at (x, 0).
    void paste(const RgbImage &source, int x);

    // Binary PPM (P6, maxval 255), as the renderer writes it. Throws on anything else.
    static RgbImage readPpm(const std::string &path);
    // Decodes a JPEG stream with libjpeg. Throws when it is not one.
    static RgbImage decodeJpeg(const std::vector<std::uint8_t> &stream);

private:
    size_t offset(int x, int y) const { return (size_t(y) * size_t(m_width) + size_t(x)) * 3; }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_data;
};
