/*
 * Holds 8-bit RGB pixels packed three bytes each, row after row, and fills them from a P6 PPM file
 * or a libjpeg-decoded stream, whose fatal errors become exceptions through throwJpegError.
 */
#include "rgbimage.h"
#include "jpegerror.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <istream>
#include <stdexcept>

#include <jpeglib.h>

RgbImage::RgbImage(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_data(size_t(width) * size_t(height) * 3, 0)
{}

void RgbImage::paste(const RgbImage &source, int x)
{
    // The source must lie wholly inside: a 500-wide view pasted at x 500 in a 1000-wide frame ends
    // exactly at its right edge.
    if (x < 0 || x + source.width() > m_width || source.height() > m_height)
        throw std::invalid_argument("picture does not fit");
    // Rows are contiguous, so each is one copy of width × 3 bytes.
    for (int row = 0; row < source.height(); ++row)
        std::copy_n(source.pixel(0, row), size_t(source.width()) * 3, pixel(x, row));
}

namespace {

// Skips white space and '#' comments (the renderer writes one) before a header field.
std::istream &skipToField(std::istream &in)
{
    in >> std::ws;
    while (in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
        in >> std::ws;
    }
    return in;
}

} // namespace

RgbImage RgbImage::readPpm(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxval = 0;
    skipToField(in) >> magic;
    skipToField(in) >> width;
    skipToField(in) >> height;
    skipToField(in) >> maxval;
    in.get(); // the single white space before the samples
    if (!in || magic != "P6" || maxval != 255 || width <= 0 || height <= 0)
        throw std::runtime_error(path + ": not an 8-bit binary PPM");
    RgbImage image(width, height);
    // Samples go straight into the pixel buffer, since P6 stores RGB triples in the same row
    // order.
    in.read(reinterpret_cast<char *>(image.m_data.data()), std::streamsize(image.m_data.size()));
    if (!in)
        throw std::runtime_error(path + ": truncated");
    return image;
}

RgbImage RgbImage::decodeJpeg(const std::vector<std::uint8_t> &stream)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    // Errors then unwind to the catch below, which destroys the decompressor before rethrowing.
    errors.error_exit = throwJpegError;
    RgbImage image;
    try {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, stream.data(), static_cast<unsigned long>(stream.size()));
        jpeg_read_header(&info, TRUE);
        // Requests conversion to three-channel RGB whatever the stream's colour space, matching
        // the buffer layout.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        // Sized only after start_decompress, once the output dimensions are known.
        image = RgbImage(int(info.output_width), int(info.output_height));
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image.pixel(0, int(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    jpeg_destroy_decompress(&info);
    return image;
}
