#pragma once

#include <QImage>

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>

namespace forms {

// A decoded picture, never changed once made. Controls and tables hold counted references to
// the same object, so handing a picture on copies no pixels.
using Picture = QImage;
using PictureRef = std::shared_ptr<const Picture>;

class PictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Decodes a baseline or progressive JPEG stream into a 32-bit RGB picture; throws PictureError
// with the decoder's own message when the stream is not a readable JPEG.
PictureRef decodeJpeg(std::span<const std::byte> jpeg);

} // namespace forms
