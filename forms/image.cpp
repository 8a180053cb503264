#include "image.h"

#include <stdexcept>

namespace forms {

Image::Image(const ControlDescription &description, PictureRef picture, QWidget *parent)
    : QWidget(parent)
    , m_picture(std::move(picture))
{
    setObjectName(QString::fromStdString(controlLabel(description)));
    // A visible one would cover the controls beneath it, and take their mouse input, with nothing.
    if (description.visible != false)
        throw std::runtime_error(controlLabel(description) + " is not hidden (Visible false)");
    const Bounds bounds = description.bounds.value_or(Bounds{});
    setGeometry(bounds.left / twipsPerPixel, bounds.top / twipsPerPixel,
                bounds.width / twipsPerPixel, bounds.height / twipsPerPixel);
    hide();
}

} // namespace forms
