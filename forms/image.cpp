#include "image.h"

#include <QPainter>

namespace forms {

Image::Image(const ControlDescription &description, PictureRef picture, QWidget *parent)
    : QWidget(parent)
    , m_picture(std::move(picture))
{
    setObjectName(QString::fromStdString(controlLabel(description)));
    const Bounds bounds = description.bounds.value_or(Bounds{});
    setGeometry(bounds.left / twipsPerPixel, bounds.top / twipsPerPixel,
                bounds.width / twipsPerPixel, bounds.height / twipsPerPixel);
    setVisible(description.visible.value_or(true));
}

void Image::paintEvent(QPaintEvent *)
{
    if (m_picture)
        QPainter(this).drawImage(0, 0, *m_picture);
}

} // namespace forms
