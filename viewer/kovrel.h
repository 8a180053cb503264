#pragma once

#include "form.h"
#include "picture.h"
#include "runningstate.h"

#include <array>
#include <cstdint>

namespace forms {
class Image;
class PictureBox;
class Timer;
} // namespace forms

// The viewer's one window: a picture box that shows the current frame, a timer that steps the
// joint, and eight hidden image controls that hold the frames. Its six handlers are all that the
// program does.
class Kovrel : public forms::Form, private RunningState
{
    Q_OBJECT

public:
    explicit Kovrel(const forms::ControlDescription &description);
    Kovrel(const forms::ControlDescription &description, forms::PictureDecoding pictures);

    forms::PictureBox &Picture1;
    forms::Timer &Timer1;
    forms::ControlArray<forms::Image> &Image1;

    const RunningState &runningState() const { return *this; }
    // What slot `index` (0 to 8) of the frame table holds.
    const forms::PictureRef &framePicture(int index) const;

private:
    void OnActivate();
    void OnPictureClick();
    void OnPictureDblClick();
    void OnPictureKeyPress(std::int16_t KeyAscii);
    void OnPictureMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void OnTimerTick();

    // The frame table: frame i in slot i once activation has run; slot 0 stays empty.
    std::array<forms::PictureRef, 9> pics;
};
