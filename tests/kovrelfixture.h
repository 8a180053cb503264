#pragma once

#include "kovrel.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// A picture as a JPEG stream.
std::vector<std::byte> encodeJpeg(const QImage &image);

// Eight 1000 x 500 frames, each a different flat colour, as JPEG streams.
const std::vector<std::vector<std::byte>> &testFrames();

// The window's description as the program reads it: its design with the test frames, written
// and read back.
forms::ControlDescription storedDescription();

// The window as the program builds it, from storedDescription(); not shown. Its timer is quieted
// so that only the ticks a test raises itself run.
std::unique_ptr<Kovrel> makeKovrel();

// Which frame (1 to 8) the picture box shows, by the identity of the picture object; 0 for none.
int shownFrame(const Kovrel &window);

// Raises one tick of Timer1, as its timer would.
void tick(Kovrel &window);

// Raises the window's activation, as the run time does when it is first shown.
void activate(Kovrel &window);

// Input as the picture box receives it from the window system.
void typeText(Kovrel &window, const QString &text, Qt::Key key = Qt::Key_unknown,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void clickPicture(Kovrel &window);
void doubleClickPicture(Kovrel &window);
// A move of the pointer to `pixel` of the picture box (its frame included).
void movePointer(Kovrel &window, QPoint pixel, Qt::MouseButtons buttons = Qt::NoButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A move reported at (X, Y) of the picture box's scale.
void moveTo(Kovrel &window, float X, float Y);

// Expects `input` to end the program at once, with status 0: nothing after it runs. (A death
// test: `input` runs in a fresh copy of the test program.)
void expectEndsAtOnce(const std::function<void()> &input);

// Failures print the running state member by member.
void PrintTo(const RunningState &s, std::ostream *out);
