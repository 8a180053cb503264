/*
 * Drives the window's key, click and mouse-move handling through table-driven tests and checks the
 * resulting running state, shown frame and timer interval. Each test builds a fresh window, mostly
 * through turningWindow, feeds it input with fixture helpers such as typeText, clickPicture,
 * moveTo and tick, and compares fields of runningState() with expected values. Typed and moved
 * commands are stored in n and carried out by the following tick, so most sequences interleave
 * input with ticks and note the expected frame after each. Each click flips nm, and while it is 1
 * moves store step commands instead of setting the timer interval.
 */
#include "kovrelfixture.h"

#include "kovreldesign.h"
#include "picturebox.h"
#include "timer.h"

#include "rowname.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gmock/gmock.h>

#include <functional>
#include <limits>

namespace {

// A window that has been activated and has shown frame 2: turning forwards.
std::unique_ptr<Kovrel> turningWindow()
{
    auto window = makeKovrel();
    activate(*window);
    // The single tick is what brings the window to frame 2 with n 1; the frame numbers in later
    // comments and tables count on from there.
    tick(*window);
    return window;
}

// ---- Keys ----

struct Key
{
    const char *name;
    QString text;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::int16_t stored; // what n holds afterwards; 1 (turning) when the key changes nothing
};

// Each row feeds one key or character. Rows sharing a character but differing only by
// KeypadModifier store the same n, so the keypad counts like the main keys. Letters, digits,
// space, Enter, arrows, lone modifiers, a non-Latin letter and a character whose 16-bit code has
// its top bit set all leave n at 1.
const Key keyTable[] = {
    {"Minus", "-", Qt::Key_Minus, Qt::NoModifier, -1},
    {"Plus", "+", Qt::Key_Plus, Qt::NoModifier, 3},
    {"Comma", ",", Qt::Key_Comma, Qt::NoModifier, 3},
    {"Slash", "/", Qt::Key_Slash, Qt::NoModifier, -2},
    {"Asterisk", "*", Qt::Key_Asterisk, Qt::NoModifier, 2},
    {"Period", ".", Qt::Key_Period, Qt::NoModifier, 2},
    {"KeypadMinus", "-", Qt::Key_Minus, Qt::KeypadModifier, -1},
    {"KeypadPlus", "+", Qt::Key_Plus, Qt::KeypadModifier, 3},
    {"KeypadSlash", "/", Qt::Key_Slash, Qt::KeypadModifier, -2},
    {"KeypadAsterisk", "*", Qt::Key_Asterisk, Qt::KeypadModifier, 2},
    {"LowerCaseLetter", "m", Qt::Key_M, Qt::NoModifier, 1},
    {"UpperCaseLetter", "M", Qt::Key_M, Qt::ShiftModifier, 1},
    {"Digit", "7", Qt::Key_7, Qt::NoModifier, 1},
    {"Space", " ", Qt::Key_Space, Qt::NoModifier, 1},
    {"Enter", "\r", Qt::Key_Return, Qt::NoModifier, 1},
    {"Equals", "=", Qt::Key_Equal, Qt::NoModifier, 1},
    {"Underscore", "_", Qt::Key_Underscore, Qt::ShiftModifier, 1},
    {"LessThan", "<", Qt::Key_Less, Qt::ShiftModifier, 1},
    {"NonLatinLetter", QString(QChar(0x0436)), Qt::Key_unknown, Qt::NoModifier, 1},
    {"CharacterWithTheHighBitOfSixteen", QString(QChar(0x802D)), Qt::Key_unknown, Qt::NoModifier,
     1},
    {"KeyWithoutACharacter", "", Qt::Key_Shift, Qt::ShiftModifier, 1},
    {"ArrowKey", "", Qt::Key_Left, Qt::NoModifier, 1},
};

class KeyTable : public testing::TestWithParam<Key>
{
};

TEST_P(KeyTable, StoresItsCommandInNormalAndManualMode)
{
    const Key &row = GetParam();
    // Each row runs twice, the second time after a click that enters manual mode, and each pass
    // builds its own window so the first cannot leave state for the second.
    for (bool manual : {false, true}) {
        const auto window = turningWindow();
        if (manual)
            clickPicture(*window);
        const RunningState before = window->runningState();
        typeText(*window, row.text, row.key, row.modifiers);
        // Only n may change; any other RunningState field that differs from before fails the
        // comparison.
        RunningState expected = before;
        expected.n = row.stored;
        EXPECT_EQ(window->runningState(), expected) << (manual ? "manual mode" : "normal mode");
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTable, testing::ValuesIn(keyTable), RowName());

TEST(Keys, OnlyTheLastOfTwoCommandsBeforeATickIsCarriedOut)
{
    const auto window = turningWindow(); // frame 2
    typeText(*window, ",");
    typeText(*window, "/");
    // ',' stores 3 and '/' stores -2, but only the later one reaches the tick, which steps back
    // from frame 2 to 1 and leaves n at 0.
    tick(*window);
    EXPECT_EQ(shownFrame(*window), 1);
    EXPECT_EQ(window->runningState().n, 0);
}

TEST(Keys, RepeatedCommandIsCarriedOutAnew)
{
    const auto window = turningWindow();
    typeText(*window, ",");
    tick(*window); // two forward: frame 4
    typeText(*window, ",");
    tick(*window); // again two forward
    EXPECT_EQ(shownFrame(*window), 6);
    // After the repeated command the joint turns one frame per tick again, so frame 6 becomes 7.
    tick(*window);
    EXPECT_EQ(shownFrame(*window), 7);
}

TEST(Keys, CharactersThatTypeSeveralAtOnceAreEachHandled)
{
    const auto window = turningWindow();
    // Key_unknown with two characters stands for one event carrying several; they are handled in
    // order, so '.' after '-' leaves n at 2.
    typeText(*window, "-.", Qt::Key_unknown);
    EXPECT_EQ(window->runningState().n, 2);
}

struct EscapeState
{
    const char *name;
    // Brings a freshly turning window into the named state before the ending input is sent.
    std::function<void(Kovrel &)> reach;
};

// The TurningForwards row does nothing, because turningWindow already leaves the window turning
// forwards.
const EscapeState escapeTable[] = {
    {"TurningForwards",
     [](Kovrel &) {
     }},
    {"TurningBackwards",
     [](Kovrel &w) {
         typeText(w, "-");
         tick(w);
     }},
    {"Stopped",
     [](Kovrel &w) {
         typeText(w, ".");
         tick(w);
     }},
    {"ManualMode",
     [](Kovrel &w) {
         clickPicture(w);
     }},
    {"CommandPending",
     [](Kovrel &w) {
         // ',' is stored without a tick, so the command is still waiting when Escape or the
         // double-click arrives.
         typeText(w, ",");
     }},
};

class EscapeEnds : public testing::TestWithParam<EscapeState>
{
};

TEST_P(EscapeEnds, TheProgramWithStatusZero)
{
    // Building the window, reaching the state and sending character 27 with Key_Escape all happen
    // inside the lambda handed to expectEndsAtOnce.
    expectEndsAtOnce([] {
        const auto window = turningWindow();
        GetParam().reach(*window);
        typeText(*window, QString(QChar(27)), Qt::Key_Escape);
    });
}

TEST_P(EscapeEnds, DoubleClickToo)
{
    expectEndsAtOnce([] {
        const auto window = turningWindow();
        GetParam().reach(*window);
        doubleClickPicture(*window);
    });
}

INSTANTIATE_TEST_SUITE_P(Ending, EscapeEnds, testing::ValuesIn(escapeTable), RowName());

// ---- Clicks and manual mode ----

struct ManualSession
{
    const char *name;
    // Runs from a window turning forwards on frame 2 (n 1, m 0, mm 0).
    std::function<void(Kovrel &)> run;
    int frame;
    // In these rows nm is 1 exactly where an odd number of clicks leaves manual mode on, m is 1
    // only in the row that had turned backwards, and mm is 1 only in the row whose command was
    // pending at the entering click.
    std::int16_t n, m, mm, nm;
};

const ManualSession manualTable[] = {
    {"EnterStepForwardAndBackThenLeaveTurnsForwardsFromThere",
     [](Kovrel &w) {
         clickPicture(w);
         moveTo(w, 3, 3);
         tick(w); // frame 3
         moveTo(w, 4, 4);
         tick(w); // frame 4
         // Moving to (2, 2) lowers the sum from 8 to 4, so the next tick steps back from frame 4
         // to 3.
         moveTo(w, 2, 2);
         tick(w); // frame 3
         clickPicture(w);
         tick(w); // turning forwards again: frame 4
     },
     4, 1, 0, 0, 0},
    {"ManualModeWithoutInputGoesOnAsBefore",
     [](Kovrel &w) {
         clickPicture(w);
         // Without any move in manual mode the joint keeps turning forwards one frame per tick, 2
         // to 4, and nm stays 1.
         tick(w);
         tick(w);
     },
     4, 1, 0, 0, 1},
    {"CommandPendingAtEnteringIsCarriedOutInManualModeAndAgainAfterLeaving",
     [](Kovrel &w) {
         typeText(w, ",");
         clickPicture(w);
         tick(w); // two forward: frame 4
         clickPicture(w);
         tick(w); // the restored command: two forward again
     },
     6, 1, 0, 1, 0},
    {"CommandStoredInManualModeIsDroppedByTheLeavingClick",
     [](Kovrel &w) {
         clickPicture(w);
         typeText(w, "-");
         clickPicture(w);
         tick(w);
     },
     3, 1, 0, 0, 0},
    {"MoveStoredInManualModeIsDroppedByTheLeavingClick",
     [](Kovrel &w) {
         clickPicture(w);
         moveTo(w, 1, 1);
         clickPicture(w);
         tick(w);
     },
     3, 1, 0, 0, 0},
    {"BackwardsTurningResumesAfterManualStepping",
     [](Kovrel &w) {
         typeText(w, "-");
         tick(w); // frame 8
         clickPicture(w);
         // As the frame comments show, this first move's tick holds frame 8, while the lower sum
         // at (4, 4) then steps back to 7.
         moveTo(w, 5, 5);
         tick(w); // halts where it stands
         moveTo(w, 4, 4);
         tick(w); // frame 7
         clickPicture(w);
         tick(w); // backwards again: frame 6
     },
     6, 1, 1, 0, 0},
    {"StoppedJointStaysStoppedAfterManualStepping",
     [](Kovrel &w) {
         typeText(w, ".");
         tick(w); // frame 3, stopped
         clickPicture(w);
         // Stopped at frame 3, one manual forward step reaches 4; after leaving, n is 0 again, so
         // the last tick keeps frame 4.
         moveTo(w, 5, 5);
         tick(w); // frame 4
         clickPicture(w);
         tick(w);
     },
     4, 0, 0, 0, 0},
    {"ThreeClicksLeaveManualModeOn",
     [](Kovrel &w) {
         // No tick runs, so the frame stays 2 and the odd number of clicks leaves nm at 1.
         clickPicture(w);
         clickPicture(w);
         clickPicture(w);
     },
     2, 1, 0, 0, 1},
};

class ManualModeTable : public testing::TestWithParam<ManualSession>
{
};

TEST_P(ManualModeTable, EndsAsExpected)
{
    const ManualSession &row = GetParam();
    const auto window = turningWindow();
    row.run(*window);
    const RunningState &s = window->runningState();
    EXPECT_EQ(shownFrame(*window), row.frame);
    EXPECT_EQ(s.n, row.n);
    EXPECT_EQ(s.m, row.m);
    EXPECT_EQ(s.mm, row.mm);
    EXPECT_EQ(s.nm, row.nm);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ManualModeTable, testing::ValuesIn(manualTable), RowName());

TEST(Clicks, TwoClicksWithoutATickLeaveEverythingButTheSavedCopiesAsBefore)
{
    const auto window = turningWindow();
    typeText(*window, ",");
    tick(*window); // turning forwards after a forward command
    const RunningState before = window->runningState();
    clickPicture(*window);
    moveTo(*window, 3, 3);
    typeText(*window, "/");
    clickPicture(*window);
    // The first click copies n, m and mm into n1, m1 and mm1; the move, the '/' and the second
    // click leave every other field as before except XYold, which holds 3 + 3 from the move.
    RunningState expected = before;
    expected.n1 = before.n;
    expected.m1 = before.m;
    expected.mm1 = before.mm;
    expected.XYold = 6;
    EXPECT_EQ(window->runningState(), expected);
}

// The box is 1032 x 769 pixels in a window of 1000 x 500: a click is a press and a release over
// the part that can be seen, x 0 to 999 and y 0 to 499 in the box's own coordinates.
struct Release
{
    const char *name;
    QPoint at;
    bool clicks;
};

const Release releaseTable[] = {
    {"AtThePress", {300, 200}, true},
    {"TopLeftCorner", {0, 0}, true},
    {"JustInsideTheRightEdge", {999, 200}, true},
    {"JustInsideTheLowerEdge", {300, 499}, true},
    {"JustInsideTheBottomRightCorner", {999, 499}, true},
    {"JustRightOfTheWindow", {1000, 200}, false},
    {"RightOfTheWindowOverTheBoxsHiddenPart", {1031, 200}, false},
    {"BeyondTheBoxsRightEdge", {2000, 10}, false},
    {"JustBelowTheWindow", {300, 500}, false},
    {"BelowTheWindowOverTheBoxsHiddenPart", {300, 768}, false},
    {"JustLeftOfTheWindow", {-1, 200}, false},
    {"JustAboveTheWindow", {300, -1}, false},
};

class ReleaseTable : public testing::TestWithParam<Release>
{
};

TEST_P(ReleaseTable, ClicksOnlyOverThePartOfTheBoxThatIsSeen)
{
    const Release &row = GetParam();
    const auto window = turningWindow();
    // The press is always at (300, 200), well inside the visible part; only the release point
    // changes from row to row.
    const QPointF press(300, 200);
    QMouseEvent down(QEvent::MouseButtonPress, press, window->Picture1.mapToGlobal(press),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window->Picture1, &down);
    const QPointF release(row.at);
    QMouseEvent up(QEvent::MouseButtonRelease, release, window->Picture1.mapToGlobal(release),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window->Picture1, &up);
    // nm becomes 1 only when the press and release count as a click.
    EXPECT_EQ(window->runningState().nm, row.clicks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ReleaseTable, testing::ValuesIn(releaseTable), RowName());

TEST(Clicks, RightButtonIsNoClick)
{
    const auto window = turningWindow();
    // A right-button press and release at the same point must not flip nm.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&window->Picture1, &event);
    }
    EXPECT_EQ(window->runningState().nm, 0);
}

// ---- Mouse moves ----

struct Speed
{
    const char *name;
    float X, Y;
    std::int32_t interval;
};

// Rows check the interval derived from the position. Half-way values go to the even neighbour, as
// the comments' 1.5, 2.5 and 3.5 go to 2, 2 and 4; positions left of the box give 0 or a negative
// interval, and a huge position saturates at the largest int32.
const Speed speedTable[] = {
    {"InnerAreaTopLeft", 0.0f, 0.0f, 1},
    {"WindowBottomRight", 14.52f, 9.72f, 1},
    {"BoxBottomRight", 14.955f, 14.925f, 1},
    {"ExactHalfAboveOneGoesToTwo", 25.0f, 10.0f, 2},    // 1.5
    {"ExactHalfAboveTwoGoesToTwo", 30.0f, 25.0f, 2},    // 2.5
    {"ExactHalfAboveThreeGoesToFour", 50.0f, 25.0f, 4}, // 3.5
    {"DraggedLeftOfTheBoxGivesZero", -25.0f, 20.0f, 0},
    {"DraggedFarLeftGivesANegativeInterval", -100.0f, 20.0f, -3},
    {"DraggedFarAwaySaturates", 1e7f, 1e7f, std::numeric_limits<std::int32_t>::max()},
};

class SpeedTable : public testing::TestWithParam<Speed>
{
};

TEST_P(SpeedTable, IntervalInNormalMode)
{
    const Speed &row = GetParam();
    const auto window = turningWindow();
    moveTo(*window, row.X, row.Y);
    EXPECT_EQ(window->Timer1.interval(), row.interval);
    EXPECT_EQ(window->runningState().n, 1);
    // In normal mode a move leaves n at 1 and records X + Y in XYold, the sum that
    // DirectionTable's manual-mode moves are judged against.
    EXPECT_EQ(window->runningState().XYold, row.X + row.Y);
}

INSTANTIATE_TEST_SUITE_P(MouseMoves, SpeedTable, testing::ValuesIn(speedTable), RowName());

// A move dragged beyond the box's left edge can set an interval of 0 or below: the timer takes
// it as its shortest and goes on ticking, as fast as at 1 millisecond.
struct ShortInterval
{
    const char *name;
    std::int32_t interval;
};

const ShortInterval shortIntervalTable[] = {
    {"Zero", 0},
    {"Negative", -3},
    {"Smallest", std::numeric_limits<std::int32_t>::min()},
};

class ShortIntervalTable : public testing::TestWithParam<ShortInterval>
{
};

TEST_P(ShortIntervalTable, TimerStillTicksAtTheFastestRate)
{
    const auto window = makeKovrel();
    // Interval 1 gives the reference period; any interval of 0 or below must keep its stored value
    // yet run at that same period.
    window->Timer1.setInterval(1);
    const double fastest = window->Timer1.period();
    window->Timer1.setInterval(GetParam().interval);
    EXPECT_EQ(window->Timer1.interval(), GetParam().interval);
    EXPECT_EQ(window->Timer1.period(), fastest);
    QSignalSpy ticks(&window->Timer1, &forms::Timer::timer);
    // QSignalSpy::wait returns true once the timer signal fires, here within 30 seconds.
    EXPECT_TRUE(ticks.wait(30'000));
}

INSTANTIATE_TEST_SUITE_P(MouseMoves, ShortIntervalTable, testing::ValuesIn(shortIntervalTable),
                         RowName());

TEST(MouseMoves, FirstMoveOverThePictureSwitchesTo1Millisecond)
{
    // A window built straight from the stored description starts at its laid-out 500 ms; the
    // const_cast below only serves movePointer's non-const parameter.
    const Kovrel window(storedDescription());
    ASSERT_EQ(window.Timer1.interval(), 500);
    movePointer(const_cast<Kovrel &>(window), QPoint(600, 300));
    EXPECT_EQ(window.Timer1.interval(), 1);
}

TEST(MouseMoves, WithAButtonOrModifierActLikeAnyOther)
{
    const auto window = turningWindow();
    clickPicture(*window);
    // Buttons and modifiers on the move events make no difference: in manual mode the move from x
    // 500 to 400 lowers the sum and stores -2.
    movePointer(*window, QPoint(500, 300), Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier);
    movePointer(*window, QPoint(400, 300), Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(window->runningState().n, -2);
}

TEST(MouseMoves, InNormalModeAMoveNeverChangesTheCommand)
{
    const auto window = turningWindow();
    // '.' stores 2; the ten moves that follow have falling sums but run in normal mode, so n must
    // still be 2.
    typeText(*window, ".");
    for (int x = 0; x < 10; ++x)
        moveTo(*window, static_cast<float>(10 - x), 1);
    EXPECT_EQ(window->runningState().n, 2);
}

TEST(MouseMoves, InManualModeAMoveNeverChangesTheInterval)
{
    const auto window = turningWindow();
    // The interval is set directly, so any change by the manual-mode moves would show.
    window->Timer1.setInterval(321);
    clickPicture(*window);
    moveTo(*window, 14, 9);
    moveTo(*window, 1, 1);
    EXPECT_EQ(window->Timer1.interval(), 321);
}

struct Direction
{
    const char *name;
    float fromX, fromY, toX, toY;
    std::int16_t command;
};

const Direction directionTable[] = {
    {"Right", 5, 5, 6, 5, 2},
    {"Down", 5, 5, 5, 6, 2},
    {"Left", 5, 5, 4, 5, -2},
    {"Up", 5, 5, 5, 4, -2},
    {"SamePosition", 5, 5, 5, 5, 2},
    {"OneLeftAndOneDownKeepsTheSum", 5, 5, 4, 6, 2},
    {"OneRightAndOneUpKeepsTheSum", 5, 5, 6, 4, 2},
    {"SmallestFallThatTheSingleSumKeeps", 5, 5, 5, 4.999999f, -2},
    {"FallThatTheSingleSumRoundsAway", 5, 5, 5, 4.9999995f, 2},
};

class DirectionTable : public testing::TestWithParam<Direction>
{
};

TEST_P(DirectionTable, StepCommandInManualMode)
{
    const Direction &row = GetParam();
    const auto window = turningWindow();
    moveTo(*window, row.fromX, row.fromY); // in normal mode: records the position only
    clickPicture(*window);
    moveTo(*window, row.toX, row.toY);
    EXPECT_EQ(window->runningState().n, row.command);
}

INSTANTIATE_TEST_SUITE_P(MouseMoves, DirectionTable, testing::ValuesIn(directionTable), RowName());

TEST(MouseMoves, FirstMoveOfARunInManualModeStepsForward)
{
    const auto window = turningWindow();
    clickPicture(*window);
    // The first move after the entering click stores a forward step, 2, without any earlier move
    // to compare with.
    movePointer(*window, QPoint(2, 2));
    EXPECT_EQ(window->runningState().n, 2);
}

struct LastWriter
{
    const char *name;
    std::function<void(Kovrel &)> input;
    int frame; // after the tick, from frame 3 stopped
};

// Each row gives two inputs before one tick and only the later one decides the step: '.' steps
// forward, a move to a lower sum steps back, and the return to (5, 5) after a move right is itself
// a fall.
const LastWriter lastWriterTable[] = {
    {"RightThenLeftStepsBackOnce",
     [](Kovrel &w) {
         moveTo(w, 6, 5);
         moveTo(w, 5, 5);
     },
     2},
    {"LeftThenRightStepsForwardOnce",
     [](Kovrel &w) {
         moveTo(w, 4, 5);
         moveTo(w, 5, 5);
     },
     4},
    {"KeyThenMoveLeftStepsBack",
     [](Kovrel &w) {
         typeText(w, ".");
         moveTo(w, 4, 5);
     },
     2},
    {"MoveLeftThenKeyStepsForward",
     [](Kovrel &w) {
         moveTo(w, 4, 5);
         typeText(w, ".");
     },
     4},
};

class LastWriterTable : public testing::TestWithParam<LastWriter>
{
};

TEST_P(LastWriterTable, OneCommandATick)
{
    const auto window = turningWindow();
    typeText(*window, ".");
    tick(*window); // frame 3, stopped
    // This normal-mode move sets the sum 10 that each row's manual-mode moves are compared with.
    moveTo(*window, 5, 5);
    clickPicture(*window);
    GetParam().input(*window);
    tick(*window);
    EXPECT_EQ(shownFrame(*window), GetParam().frame);
    // The joint was stopped, so after the one step n is back at 0.
    EXPECT_EQ(window->runningState().n, 0);
}

INSTANTIATE_TEST_SUITE_P(MouseMoves, LastWriterTable, testing::ValuesIn(lastWriterTable),
                         RowName());

} // namespace
