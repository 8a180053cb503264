/*
 * Keeps one flag per pixel, row after row, saying whether the model covers it; writePbm and
 * readPbm share one bit order, so a written P4 file reads back unchanged.
 */
#include "silhouette.h"

#include "rgbimage.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

Silhouette::Silhouette(const RgbImage &maskRender)
    : m_width(maskRender.width())
    , m_height(maskRender.height())
    , m_bits(size_t(m_width) * size_t(m_height))
{
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const auto *p = maskRender.pixel(x, y);
            // Any nonzero channel counts as covered, so even a dim antialiased edge pixel is set.
            m_bits[size_t(y) * size_t(m_width) + size_t(x)] = (p[0] | p[1] | p[2]) != 0;
        }
}

Silhouette Silhouette::grown(int radius) const
{
    // Writes go into a copy while reads use the original, so pixels set in this pass do not
    // themselves grow further.
    Silhouette result = *this;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            if (!covers(x, y))
                continue;
            // Clamped to the picture: radius 2 at (0, 0) sets only the 3 × 3 block from (0, 0) to
            // (2, 2).
            for (int v = std::max(0, y - radius); v <= std::min(m_height - 1, y + radius); ++v)
                for (int u = std::max(0, x - radius); u <= std::min(m_width - 1, x + radius); ++u)
                    result.m_bits[size_t(v) * size_t(m_width) + size_t(u)] = true;
        }
    return result;
}

void Silhouette::writePbm(const std::string &path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P4\n" << m_width << ' ' << m_height << '\n';
    // Each row is padded to whole bytes: width 1000 gives 125 bytes, width 10 gives 2.
    const int rowBytes = (m_width + 7) / 8;
    for (int y = 0; y < m_height; ++y) {
        std::vector<char> row(size_t(rowBytes), 0);
        for (int x = 0; x < m_width; ++x)
            if (covers(x, y))
                row[size_t(x / 8)] = char(row[size_t(x / 8)] | (0x80 >> (x % 8)));
        out.write(row.data(), rowBytes);
    }
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

Silhouette Silhouette::readPbm(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    Silhouette s;
    in >> magic >> s.m_width >> s.m_height;
    in.get();
    if (!in || magic != "P4" || s.m_width <= 0 || s.m_height <= 0)
        throw std::runtime_error(path + ": not a binary PBM");
    s.m_bits.assign(size_t(s.m_width) * size_t(s.m_height), false);
    const int rowBytes = (s.m_width + 7) / 8;
    std::vector<char> row(static_cast<size_t>(rowBytes));
    for (int y = 0; y < s.m_height; ++y) {
        if (!in.read(row.data(), rowBytes))
            throw std::runtime_error(path + ": truncated");
        for (int x = 0; x < s.m_width; ++x)
            s.m_bits[size_t(y) * size_t(s.m_width) + size_t(x)]
                = (row[size_t(x / 8)] >> (7 - x % 8)) & 1;
    }
    return s;
}
