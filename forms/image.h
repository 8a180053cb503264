#pragma once

#include "description.h"
#include "picture.h"

#include <QWidget>


namespace forms {

// An image control: holds a picture and, when visible, shows it at its own size.
class Image : public QWidget
{
    Q_OBJECT

public:
    Image(const ControlDescription &description, PictureRef picture, QWidget *parent);

    const PictureRef &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PictureRef m_picture;
};

} // namespace forms
