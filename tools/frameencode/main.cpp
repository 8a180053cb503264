// Puts the two rendered views of one frame side by side and writes the frame's JPEG stream,
// or, with --mask, the silhouette of the model from the two mask renders as a PBM. The left
// half of a frame is the right eye's view, for viewing with crossed eyes.
//
//   kovrel-frameencode RIGHT_EYE.ppm LEFT_EYE.ppm OUT.jpg
//   kovrel-frameencode --mask RIGHT_EYE.ppm LEFT_EYE.ppm OUT.pbm

#include "jpegframewriter.h"
#include "rgbimage.h"
#include "silhouette.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

RgbImage sideBySide(const std::string &rightEyePath, const std::string &leftEyePath)
{
    const RgbImage rightEye = RgbImage::readPpm(rightEyePath);
    const RgbImage leftEye = RgbImage::readPpm(leftEyePath);
    for (const RgbImage *view : {&rightEye, &leftEye})
        if (view->width() != 500 || view->height() != 500)
            throw std::runtime_error("each view must be 500 × 500");
    RgbImage frame(1000, 500);
    frame.paste(rightEye, 0);
    frame.paste(leftEye, 500);
    return frame;
}

} // namespace

int main(int argc, char **argv)
{
    const bool mask = argc == 5 && std::string(argv[1]) == "--mask";
    if (argc != 4 && !mask) {
        std::cerr << "usage: kovrel-frameencode [--mask] RIGHT_EYE.ppm LEFT_EYE.ppm OUT\n";
        return 2;
    }
    char **paths = argv + (mask ? 2 : 1);
    try {
        const RgbImage frame = sideBySide(paths[0], paths[1]);
        if (mask) {
            Silhouette(frame).writePbm(paths[2]);
            return 0;
        }
        const auto stream = JpegFrameWriter::encode(frame);
        std::ofstream out(paths[2], std::ios::binary);
        out.write(reinterpret_cast<const char *>(stream.data()), std::streamsize(stream.size()));
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + paths[2]);
    } catch (const std::exception &e) {
        std::cerr << "kovrel-frameencode: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
