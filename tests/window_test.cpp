/*
 * Builds the window from the stored description and checks what its design fixes: the title, the
 * fixed size and hints, and the picture box reaching past the window with the timer inside it. It
 * also checks the eight hidden images, mouse positions in the box's scale, unscaled drawing two
 * pixels in, and the frame each tick shows.
 */
#include "kovrelfixture.h"

#include "image.h"
#include "kovreldesign.h"
#include "picturebox.h"
#include "timer.h"

#include "designfigures.h"
#include "rowname.h"

#include <QApplication>
#include <QTest>

namespace {

// The title bar shows the stored title as it is, with every run of spaces.
TEST(Window, TitleIsTheDesignedOne)
{
    const auto window = makeKovrel();
    EXPECT_EQ(window->windowTitle().toStdString(), designedTitle);
    // The length counts characters, so a title whose runs of spaces were collapsed would fail here
    // even if it looked alike.
    EXPECT_EQ(window->windowTitle().size(), 184);
}

TEST(Window, FixedSizeWithNoSystemMenuCloseMinimiseOrMaximise)
{
    const auto window = makeKovrel();
    EXPECT_EQ(window->size(), QSize(1000, 500));
    EXPECT_EQ(window->minimumSize(), QSize(1000, 500));
    EXPECT_EQ(window->maximumSize(), QSize(1000, 500));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    for (auto hint :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::FramelessWindowHint})
        EXPECT_FALSE(flags & hint) << "hint " << hint;
}

TEST(Window, PictureBoxFillsTheWindowAndReachesBeyondIt)
{
    const auto window = makeKovrel();
    // The box is larger than the 1000 x 500 window. Its 2-pixel frame leaves 1028 x 765 inside
    // (1032 - 4 by 769 - 4).
    EXPECT_EQ(window->Picture1.geometry(), QRect(0, 0, 1032, 769));
    EXPECT_EQ(window->Picture1.frameWidth(), 2);
    EXPECT_EQ(window->Picture1.contentsRect(), QRect(2, 2, 1028, 765));
    EXPECT_EQ(window->Timer1.parent(), &window->Picture1);
    EXPECT_EQ(window->Timer1.interval(), std::numeric_limits<std::int32_t>::max()); // quieted
}

TEST(Window, TimerStartsAt500Milliseconds)
{
    // This window is built directly from storedDescription, so the interval is the stored 500. The
    // makeKovrel window in the previous test reports the int32 maximum instead.
    const Kovrel window(storedDescription());
    EXPECT_EQ(window.Timer1.interval(), 500);
    EXPECT_TRUE(window.Timer1.isEnabled());
}

TEST(Window, ImageControlsAreHiddenAndHoldTheirFrames)
{
    const auto window = makeKovrel();
    ASSERT_EQ(window->Image1.count(), 8u);
    for (std::int16_t i = 1; i <= 8; ++i) {
        const forms::Image &image = window->Image1.item(i);
        EXPECT_FALSE(image.isVisibleTo(window.get())) << i;
        EXPECT_EQ(image.geometry(), QRect(0, 0, 1000, 500)) << i;
        ASSERT_TRUE(image.picture()) << i;
        EXPECT_EQ(image.picture()->size(), QSize(1000, 500)) << i;
    }
}

// The description stores Image1(8) first and Image1(1) last: each image takes the frame of its
// index, not of its place.
TEST(Window, EachImageHoldsTheFrameOfItsIndex)
{
    const auto window = makeKovrel();
    for (std::int16_t i = 1; i <= 8; ++i) {
        const QImage &held = *window->Image1.item(i).picture();
        const QImage expected = QImage::fromData(
            reinterpret_cast<const uchar *>(testFrames()[static_cast<std::size_t>(i - 1)].data()),
            static_cast<int>(testFrames()[static_cast<std::size_t>(i - 1)].size()));
        // Compares the centre pixel of each held picture with that of the test frame decoded at
        // index i - 1.
        EXPECT_EQ(held.pixel(500, 250), expected.pixel(500, 250)) << "Image1(" << i << ")";
    }
}

TEST(Window, ShownWindowGivesThePictureBoxTheFocus)
{
    const auto window = makeKovrel();
    window->start();
    // Qt's hasFocus is true only in an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(window->Picture1.hasFocus());
}

struct ScalePoint
{
    const char *name;
    QPoint pixel; // in the picture box's own coordinates, frame included
    float x, y;
};

// The rows follow x = (px - 2) * 14.955 / 1028 and y = (py - 2) * 14.925 / 765. For the window
// corner (1000, 500) this gives 998 * 14.955 / 1028 = 14.5186 and 498 * 14.925 / 765 = 9.7159. A
// pixel on the frame gets -2 * 14.955 / 1028 = -0.0291.
const ScalePoint scaleTable[] = {
    {"InnerAreaTopLeft", {2, 2}, 0.0f, 0.0f},
    {"WindowBottomRight", {1000, 500}, 14.5186f, 9.7159f},
    {"InnerAreaBottomRight", {1030, 767}, 14.955f, 14.925f},
    {"OnTheFrameLeftOfTheInnerArea", {0, 2}, -0.0291f, 0.0f},
};

class UserScale : public testing::TestWithParam<ScalePoint>
{
};

TEST_P(UserScale, MousePositionInTheBoxsScale)
{
    const ScalePoint &row = GetParam();
    const auto window = makeKovrel();
    // These start at -1, a value no row expects, so a move that emits nothing fails.
    float x = -1, y = -1;
    QObject::connect(&window->Picture1, &forms::PictureBox::mouseMove,
                     [&](std::int16_t, std::int16_t, float atX, float atY) {
                         x = atX;
                         y = atY;
                     });
    QTest::mouseMove(&window->Picture1, row.pixel);
    // mouseMove on a hidden widget sends nothing: send the event itself.
    QMouseEvent move(QEvent::MouseMove, row.pixel, window->Picture1.mapToGlobal(row.pixel),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window->Picture1, &move);
    EXPECT_NEAR(x, row.x, 1e-4);
    EXPECT_NEAR(y, row.y, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Window, UserScale, testing::ValuesIn(scaleTable), RowName());

TEST(Window, ScaleValuesAreStoredInSinglePrecision)
{
    const auto window = makeKovrel();
    // The exact comparisons against float literals show the values are held as float. The near
    // checks against the double forms allow only 1e-7.
    EXPECT_EQ(window->Picture1.scale().width, 14.9550037f);
    EXPECT_EQ(window->Picture1.scale().height, 14.9250040f);
    EXPECT_NEAR(window->Picture1.scale().width, 14.9550037, 1e-7);
    EXPECT_NEAR(window->Picture1.scale().height, 14.9250040, 1e-7);
}

// A picture with a distinct value in every pixel, so that any shift or scaling shows.
forms::PictureRef patternPicture()
{
    QImage image(1000, 500, QImage::Format_RGB32);
    // Red holds x % 256, green holds y % 256, and blue holds which 256-pixel block the pixel is
    // in. For example, (700, 300) gets red 188, green 44 and blue 2 * 16 + 1 = 33, so no two
    // pixels share a colour.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256)));
    return std::make_shared<const forms::Picture>(std::move(image));
}

TEST(Window, PictureIsDrawnUnscaledTwoPixelsIn)
{
    const auto window = makeKovrel();
    window->Picture1.setPicture(patternPicture());
    const QImage grabbed = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grabbed.size(), QSize(1000, 500));
    const QImage &picture = *window->Picture1.picture();
    // The loops stop at 498 and 998 so that x + 2 and y + 2 stay inside the 1000 x 500 grab.
    // Strides of 7 and 5 sample the picture rather than check every pixel.
    for (int y = 0; y < 498; y += 7)
        for (int x = 0; x < 998; x += 5)
            ASSERT_EQ(grabbed.pixel(x + 2, y + 2), picture.pixel(x, y)) << x << "," << y;
}

TEST(Window, EmptyPictureBoxShowsOnlyItsBackground)
{
    const auto window = makeKovrel();
    const QImage grabbed = window->Picture1.grab(window->Picture1.contentsRect()).toImage();
    for (int y = 0; y < grabbed.height(); y += 3)
        for (int x = 0; x < grabbed.width(); x += 3)
            ASSERT_EQ(grabbed.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
}

TEST(Window, FirstPictureChangesNeitherSizeNorScale)
{
    const auto window = makeKovrel();
    // Taken before activation, so the first picture a tick sets is compared with the size and
    // scale from the design.
    const QRect before = window->Picture1.geometry();
    const forms::Scale scale = window->Picture1.scale();
    activate(*window);
    tick(*window);
    ASSERT_NE(window->Picture1.picture(), nullptr);
    EXPECT_EQ(window->Picture1.geometry(), before);
    EXPECT_EQ(window->Picture1.scale(), scale);
}

TEST(Window, TickShowsTheSlotThatTheRulesChoose)
{
    const auto window = makeKovrel();
    activate(*window);
    // Right after activation the frame shown is 0. The ticks then follow the same order, 2 to 8,
    // then 1 and 2, as the stepping rules' own test.
    EXPECT_EQ(shownFrame(*window), 0);
    for (int expected : {2, 3, 4, 5, 6, 7, 8, 1, 2}) {
        tick(*window);
        EXPECT_EQ(shownFrame(*window), expected);
    }
}

} // namespace
