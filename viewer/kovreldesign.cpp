#include "kovreldesign.h"

#include <stdexcept>

namespace kovrel {

namespace {
const std::string windowTitle = std::string(18, ' ') + "Kovrel CVJ (Constant Velocity Joint)"
                                + std::string(18, ' ')
                                + "shafts' angle:  from 0 (coaxial)  to  over 60 degrees "
                                  "(at 60 deg here)"
                                + std::string(22, ' ') + "Use: Mouse , . / ESC";
} // namespace

forms::ControlDescription windowDesign(std::span<const std::vector<std::byte>> frames)
{
    if (!frames.empty() && frames.size() != frameCount)
        throw std::invalid_argument("the window takes all eight frames or none");
    using forms::ControlType;

    forms::ControlDescription window;
    window.type = ControlType::Form;
    window.number = 0;
    window.name = "Kovrel";
    window.caption = windowTitle;
    window.clientSize = forms::Size{15000, 7500}; // 1000 x 500 pixels: one frame
    window.borderStyle = 1;                       // fixed single
    window.controlBox = false;
    window.minButton = false;
    window.maxButton = false;
    window.startUpPosition = 1; // centred on the owner, so on the screen

    // Larger than the window so that it fills it; only its top left 1000 x 500 pixels show.
    forms::ControlDescription picture;
    picture.type = ControlType::PictureBox;
    picture.number = 1;
    picture.name = "Picture1";
    picture.bounds = forms::Bounds{0, 0, 15480, 11535};
    // The scale's width and height as they were stored, in single precision: 14.955 and 14.925
    // a few units in the last place high.
    picture.scale = forms::Scale{0.0f, 0.0f, 14.9550037f, 14.9250040f};
    picture.tabIndex = 0;

    forms::ControlDescription timer;
    timer.type = ControlType::Timer;
    timer.number = 2;
    timer.name = "Timer1";
    timer.interval = 500;
    timer.enabled = true;
    picture.controls.push_back(timer);

    window.controls.push_back(picture);

    // Hidden holders of the frames; the frame table takes its pictures from them.
    for (int i = static_cast<int>(frames.size()); i >= 1; --i) {
        forms::ControlDescription image;
        image.type = ControlType::Image;
        image.number = 3;
        image.name = "Image1";
        image.arrayIndex = static_cast<std::int16_t>(i);
        image.index = static_cast<std::int16_t>(i);
        image.picture = frames[static_cast<std::size_t>(i - 1)];
        image.bounds = forms::Bounds{0, 0, 15000, 7500};
        image.visible = false;
        window.controls.push_back(std::move(image));
    }
    return window;
}

} // namespace kovrel
