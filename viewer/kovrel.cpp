#include "kovrel.h"

#include "commands.h"
#include "image.h"
#include "kovreldesign.h"
#include "picturebox.h"
#include "rounding.h"
#include "runtime.h"
#include "steppingrules.h"
#include "timer.h"

#include <stdexcept>
#include <string>

namespace {
// Slot `index` of the frame table `pics`; an index outside it is a run-time error that ends the
// program.
template<class Table>
auto &slot(Table &pics, std::int32_t index)
{
    return pics[forms::checkedIndex(index, pics.size(), "pics")];
}
} // namespace

Kovrel::Kovrel(const forms::ControlDescription &description)
    : Kovrel(description, forms::PictureDecoding(description))
{}

Kovrel::Kovrel(const forms::ControlDescription &description, forms::PictureDecoding pictures)
    : Form(description, std::move(pictures))
    , Picture1(control<forms::PictureBox>("Picture1"))
    , Timer1(control<forms::Timer>("Timer1"))
    , Image1(imageArray("Image1"))
{
    // The frames are the program's own data, so a missing or misshapen one is a broken build:
    // say so at start rather than fail at the first tick.
    for (std::int16_t i = 1; i <= kovrel::frameCount; ++i) {
        const forms::Image *image = Image1.find(i);
        if (!image || !image->picture() || image->picture()->size() != QSize(1000, 500))
            throw std::runtime_error("Image1(" + std::to_string(i)
                                     + ") does not hold a 1000 x 500 frame");
    }
    connect(this, &Form::activate, this, &Kovrel::OnActivate);
    connect(&Picture1, &forms::PictureBox::click, this, &Kovrel::OnPictureClick);
    connect(&Picture1, &forms::PictureBox::dblClick, this, &Kovrel::OnPictureDblClick);
    connect(&Picture1, &forms::PictureBox::keyPress, this, &Kovrel::OnPictureKeyPress);
    connect(&Picture1, &forms::PictureBox::mouseMove, this, &Kovrel::OnPictureMouseMove);
    connect(&Timer1, &forms::Timer::timer, this, &Kovrel::OnTimerTick);
}

const forms::PictureRef &Kovrel::framePicture(int index) const
{
    return slot(pics, index);
}

void Kovrel::OnActivate()
{
    // Waiting events run after each frame is stored, so ticks, keys and clicks can come in while
    // the table fills; they find hl, v1 and v2 still 0 until the loop ends.
    for (std::int16_t i = 1; i <= kovrel::frameCount; ++i) {
        slot(pics, i) = Image1.item(i).picture();
        forms::doEvents();
    }
    n = 1;
    hl = 0;
    v1 = 7;
    v2 = 8;
}

void Kovrel::OnPictureClick()
{
    if (nm == 0) {
        n1 = n;
        mm1 = mm;
        m1 = m;
    }
    nm = static_cast<std::int16_t>((nm + 1) % 2);
    if (nm == 0) {
        n = n1;
        mm = mm1;
        m = m1;
    }
}

void Kovrel::OnPictureDblClick()
{
    forms::end();
}

void Kovrel::OnPictureKeyPress(std::int16_t KeyAscii)
{
    if (KeyAscii == escapeKey)
        forms::end();
    // One test per character, not a chain: each compares on its own.
    const char16_t key = forms::keyText(KeyAscii);
    for (const auto &[character, command] : keyCommands)
        if (key == character)
            n = command;
}

void Kovrel::OnPictureMouseMove(std::int16_t, std::int16_t, float X, float Y)
{
    if (nm == 0) {
        Timer1.setInterval(forms::roundToInt32(speedInterval(X, Y)));
    } else {
        const float S = X + Y;
        n = S < XYold ? std::int16_t{-2} : std::int16_t{2};
    }
    XYold = X + Y;
}

void Kovrel::OnTimerTick()
{
    const std::int32_t shown = applySteppingRules(*this);
    Picture1.setPicture(slot(pics, shown));
}
