#include "jpegframewriter.h"
#include "jpegerror.h"

#include "rgbimage.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

std::vector<std::uint8_t> JpegFrameWriter::encode(const RgbImage &image)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = throwJpegError;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    try {
        jpeg_create_compress(&info);
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = JDIMENSION(image.width());
        info.image_height = JDIMENSION(image.height());
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults give 2 × 2 luminance and 1 × 1 chroma sampling, the typical Huffman
        // tables of T.81 Annex K.3 and JFIF 1.01; libjpeg writes each DQT and DHT table as
        // a segment of its own, DQT before the frame header and DHT before the scan.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 100, TRUE); // scales the Annex K tables to all ones
        info.optimize_coding = FALSE;
        info.restart_interval = 0;
        info.write_JFIF_header = TRUE;
        info.JFIF_major_version = 1;
        info.JFIF_minor_version = 1;
        info.density_unit = 1; // dots per inch
        info.X_density = 100;
        info.Y_density = 100;
        info.write_Adobe_marker = FALSE;
        info.dct_method = JDCT_ISLOW;
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            auto row = const_cast<JSAMPROW>(image.pixel(0, int(info.next_scanline)));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
    } catch (...) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw;
    }
    std::vector<std::uint8_t> stream(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return stream;
}
