#pragma once

#include <string>
#include <vector>

class RgbImage;

// Which pixels of a frame the model covers, rendered from the same scene as the frame. Stored
// as a binary PBM beside the frames so the tests can tell background from model.
class Silhouette
{
public:
    Silhouette() = default;
    // A pixel is covered where the flat white mask render is not black.
    explicit Silhouette(const RgbImage &maskRender);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool covers(int x, int y) const { return m_bits[size_t(y) * size_t(m_width) + size_t(x)]; }

    // Grown by radius pixels in every direction (a square neighbourhood).
    Silhouette grown(int radius) const;

    void writePbm(const std::string &path) const;
    static Silhouette readPbm(const std::string &path);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<bool> m_bits;
};
