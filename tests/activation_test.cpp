/*
 * Tests what activating a Kovrel window does: it fills frame slots 1 to 8 with the image control's
 * own pictures and sets n = 1, v1 = 7 and v2 = 8. The post helpers queue keys, clicks, moves and
 * timer ticks before activation, so that activation meets them already waiting. Table rows pair
 * such a post step with a check of the state left afterwards. Escape and a double click must end
 * the program at once. A second activation is expected to restart a stopped joint, keep the frame
 * and interval, and drop a pending command.
 */
#include "kovrelfixture.h"

#include "image.h"
#include "picturebox.h"
#include "timer.h"

#include "rowname.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gmock/gmock.h>

#include <functional>

namespace {

// Events that are waiting when activation starts; activation's first processing of pending
// events runs their handlers, with frame 1 stored and hl, v1 and v2 still 0.
void postKey(Kovrel &window, char character)
{
    // Key code 0 is used, so the character is carried only in the event's text.
    QCoreApplication::postEvent(&window.Picture1, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier,
                                                                QString(QChar(character))));
}

void postClick(Kovrel &window)
{
    const QPointF at(100, 100);
    // Press, then release at the same point, queued in that order; the release reports no buttons
    // held.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            &window.Picture1,
            new QMouseEvent(type, at, window.Picture1.mapToGlobal(at), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
}

void postMove(Kovrel &window, QPointF at)
{
    QCoreApplication::postEvent(
        &window.Picture1, new QMouseEvent(QEvent::MouseMove, at, window.Picture1.mapToGlobal(at),
                                          Qt::NoButton, Qt::NoButton, Qt::NoModifier));
}

void postTick(Kovrel &window)
{
    // Queued, so the timer slot runs only when events are processed, as a real tick would.
    QMetaObject::invokeMethod(&window.Timer1, &forms::Timer::timer, Qt::QueuedConnection);
}

TEST(Activation, FillsTheFrameTableWithTheImagesOwnPictures)
{
    const auto window = makeKovrel();
    activate(*window);
    // Slot 0 stays empty; the frames occupy slots 1 to 8.
    EXPECT_EQ(window->framePicture(0), nullptr);
    for (std::int16_t i = 1; i <= 8; ++i) {
        ASSERT_NE(window->framePicture(i), nullptr);
        EXPECT_EQ(window->framePicture(i), window->Image1.item(i).picture()) << "slot " << i;
        // Held by the image control, the slot and nothing else: no copy was made.
        EXPECT_EQ(window->framePicture(i).use_count(), 2) << "slot " << i;
    }
    // All other fields keep their defaults.
    RunningState expected;
    expected.n = 1;
    expected.v1 = 7;
    expected.v2 = 8;
    EXPECT_EQ(window->runningState(), expected);
}

TEST(Activation, TheRunTimeActivatesTheWindowOnceWhenItIsFirstShown)
{
    const auto window = makeKovrel();
    window->start();
    EXPECT_EQ(window->runningState().n, 0);
    // start alone does not activate; activation happens when the queued show events are processed.
    QCoreApplication::processEvents();
    ASSERT_EQ(window->runningState().n, 1);
    ASSERT_NE(window->framePicture(8), nullptr);

    // Stop the joint; moving the focus away and back must not start it again.
    emit window->Picture1.keyPress('.');
    tick(*window);
    ASSERT_EQ(window->runningState().n, 0);
    // Neither the activation events nor activateWindow may run activation a second time, so n
    // stays 0.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window.get(), &deactivate);
    QEvent reactivate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &reactivate);
    window->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->runningState().n, 0);
}

// One table row: the name that RowName turns into the test name, the events to queue before
// activation, and the check made afterwards.
struct DuringActivation
{
    const char *name;
    std::function<void(Kovrel &)> post;
    std::function<void(const Kovrel &)> check;
};

// The state activation leaves when nothing was queued; change, when given, edits the copy before
// it is returned.
RunningState afterActivation(std::function<void(RunningState &)> change = {})
{
    RunningState s;
    s.n = 1;
    s.v1 = 7;
    s.v2 = 8;
    if (change)
        change(s);
    return s;
}

const DuringActivation duringActivationTable[] = {
    {"TickWithoutCommandShowsFrame1AndChangesNothing", postTick,
     [](const Kovrel &w) {
         EXPECT_EQ(shownFrame(w), 1);
         EXPECT_EQ(w.runningState(), afterActivation());
     }},
    {"TickCarriesOutAReverseCommandWithoutMovingAFrame",
     [](Kovrel &w) {
         postKey(w, '-');
         postTick(w);
     },
     [](const Kovrel &w) {
         EXPECT_EQ(shownFrame(w), 1);
         // The reverse command only sets m; the frame stays at 1.
         EXPECT_EQ(w.runningState(), afterActivation([](RunningState &s) { s.m = 1; }));
     }},
    {"TickCarriesOutAStepCommandWithoutMovingAFrame",
     [](Kovrel &w) {
         postKey(w, '/');
         postTick(w);
     },
     [](const Kovrel &w) {
         EXPECT_EQ(shownFrame(w), 1);
         EXPECT_EQ(w.runningState(), afterActivation());
     }},
    {"CommandKeyIsDroppedAndTheJointTurnsForwards", [](Kovrel &w) { postKey(w, ','); },
     [](const Kovrel &w) {
         // The ',' key leaves no trace, so the state equals the plain baseline.
         EXPECT_EQ(w.runningState(), afterActivation());
     }},
    {"ClickEntersManualModeHavingSavedZeros", postClick,
     [](const Kovrel &w) {
         // Manual mode is entered, with n1 still 0.
         EXPECT_EQ(w.runningState(), afterActivation([](RunningState &s) { s.nm = 1; }));
     }},
    {"ClickSavesACommandStoredBeforeIt",
     [](Kovrel &w) {
         postKey(w, ',');
         postClick(w);
     },
     [](const Kovrel &w) {
         EXPECT_EQ(w.runningState(), afterActivation([](RunningState &s) {
                       s.nm = 1;
                       // The ',' stored before the click ends up saved as n1 = 3.
                       s.n1 = 3;
                   }));
     }},
    {"MoveInNormalModeKeepsItsIntervalAndPosition",
     [](Kovrel &w) { postMove(w, QPointF(2 + 1028 / 2.0, 2 + 765 / 4.0)); },
     [](const Kovrel &w) {
         EXPECT_EQ(w.Timer1.interval(), 1);
         const forms::Scale scale = w.Picture1.scale();
         EXPECT_EQ(w.runningState(), afterActivation([&](RunningState &s) {
                       // The point lies half way across and a quarter down the 1028 by 765 area,
                       // plus 2 on each axis; XYold is expected to be half the scale's width plus
                       // a quarter of its height.
                       s.XYold = scale.width / 2 + scale.height / 4;
                   }));
     }},
};

class DuringActivationTable : public testing::TestWithParam<DuringActivation>
{
};

TEST_P(DuringActivationTable, WhatIsLeftAfterwards)
{
    const auto window = makeKovrel();
    GetParam().post(*window);
    activate(*window);
    GetParam().check(*window);
    // Whatever was queued, the slots still share the image control's pictures.
    for (std::int16_t i = 1; i <= 8; ++i)
        EXPECT_EQ(window->framePicture(i), window->Image1.item(i).picture());
}

INSTANTIATE_TEST_SUITE_P(Activation, DuringActivationTable,
                         testing::ValuesIn(duringActivationTable), RowName());

struct EndingEvent
{
    const char *name;
    std::function<void(Kovrel &)> post;
};

const EndingEvent endingTable[] = {
    {"Escape",
     [](Kovrel &w) {
         // 27 is the ASCII escape character.
         postKey(w, 27);
     }},
    {"DoubleClick",
     [](Kovrel &w) {
         const QPointF at(50, 50);
         QCoreApplication::postEvent(&w.Picture1,
                                     new QMouseEvent(QEvent::MouseButtonDblClick, at,
                                                     w.Picture1.mapToGlobal(at), Qt::LeftButton,
                                                     Qt::LeftButton, Qt::NoModifier));
     }},
};

class EndingDuringActivation : public testing::TestWithParam<EndingEvent>
{
};

// The program ends at once with status 0; activation does not go on to its end.
TEST_P(EndingDuringActivation, EndsTheProgramAtOnce)
{
    // Everything, including window creation, runs inside the callable handed to expectEndsAtOnce.
    expectEndsAtOnce([] {
        const auto window = makeKovrel();
        GetParam().post(*window);
        activate(*window);
    });
}

INSTANTIATE_TEST_SUITE_P(Activation, EndingDuringActivation, testing::ValuesIn(endingTable),
                         RowName());

TEST(Activation, LaterActivationRestartsAStoppedJointAndKeepsTheRest)
{
    const auto window = makeKovrel();
    activate(*window);
    tick(*window);
    emit window->Picture1.click(); // manual mode
    emit window->Picture1.keyPress('.');
    tick(*window); // stopped on frame 3
    // A changed interval shows whether the second activation keeps it.
    window->Timer1.setInterval(40);
    const RunningState before = window->runningState();
    ASSERT_EQ(before.n, 0);

    activate(*window);
    RunningState expected = before;
    expected.n = 1;
    // Only n goes back to 1; every other field stays as it was before.
    EXPECT_EQ(window->runningState(), expected);
    EXPECT_EQ(shownFrame(*window), 3);
    EXPECT_EQ(window->Timer1.interval(), 40);
    tick(*window);
    // The joint runs on from frame 3.
    EXPECT_EQ(shownFrame(*window), 4);
}

TEST(Activation, LaterActivationDropsAPendingCommand)
{
    const auto window = makeKovrel();
    activate(*window);
    emit window->Picture1.keyPress('-');
    activate(*window);
    tick(*window);
    // Without the dropped reverse command, the tick moves forward to frame 2 and m stays 0.
    EXPECT_EQ(shownFrame(*window), 2);
    EXPECT_EQ(window->runningState().m, 0);
}

} // namespace
