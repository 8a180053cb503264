#pragma once

#include "description.h"
#include "picture.h"

#include <QWidget>

namespace forms {

// An image control: holds a picture for the program to hand on. Image controls are never
// visible here, so it draws nothing.
class Image : public QWidget
{
    Q_OBJECT

public:
    // Throws std::runtime_error, naming the control, when the description makes it visible.
    Image(const ControlDescription &description, PictureRef picture, QWidget *parent);

    const PictureRef &picture() const { return m_picture; }

private:
    PictureRef m_picture;
};

} // namespace forms
