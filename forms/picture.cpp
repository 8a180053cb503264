#include "picture.h"

#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace forms {

namespace {

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->escape, 1);
}

void onWarning(j_common_ptr info, int level)
{
    // A corrupt stream shows up as a warning that libjpeg would otherwise let pass with grey
    // blocks; a frame must decode cleanly, so it counts as an error.
    if (level < 0)
        onError(info);
}

// Decodes into `image`; returns false with `errors.message` set on failure. Holds no C++ object
// with a destructor, as the error path longjmps out of libjpeg.
bool decodeInto(std::span<const std::byte> jpeg, ErrorManager &errors, QImage &image)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onWarning;
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // Straight into Qt's 32-bit RGB layout: B, G, R, 0xFF in memory on a little-endian machine.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "no memory for a %ux%u picture",
                      info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

PictureRef decodeJpeg(std::span<const std::byte> jpeg)
{
    if (jpeg.empty())
        throw PictureError("the picture stream is empty");
    ErrorManager errors{};
    QImage image;
    if (!decodeInto(jpeg, errors, image))
        throw PictureError(std::string("the picture does not decode: ") + errors.message);
    return std::make_shared<const Picture>(std::move(image));
}

} // namespace forms
