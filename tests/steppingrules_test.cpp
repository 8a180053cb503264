/*
 * Checks applySteppingRules, which moves the running state on by one tick and returns the slot to
 * show, one more than the new offset l. One table takes every command n with every direction pair
 * from all eight offsets. Another pins the wrap-around at frames 1 and 8. Single tests cover tick
 * sequences, ticks before activation, and a long random run checked with isSound.
 */
#include "steppingrules.h"

#include "rowname.h"
#include "soundstate.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The state that activation leaves, with a pending command and a direction pair.
RunningState activated(std::int16_t l, std::int16_t n, std::int16_t m, std::int16_t mm)
{
    // Sets v1 and v2 to 7 and 8, the values the soak test asserts for a running window.
    RunningState s;
    s.l = l;
    s.n = n;
    s.m = m;
    s.mm = mm;
    s.hl = 0;
    s.v1 = 7;
    s.v2 = 8;
    return s;
}

struct NextTick
{
    const char *name;
    std::int16_t n, m, mm;
    // For example, +2 for the forward command 3 and -2 for the reverse command -1. Plain running
    // and single steps move one frame. Stopping, and a step that halts a running direction, move
    // none.
    int framesMoved; // forward positive
    // Every command comes back as 0 or 1, so each command acts for exactly one tick.
    std::int16_t nAfter, mAfter, mmAfter;
};

// Every state that a tick can find after activation, and what the tick makes of it.
const NextTick nextTickTable[] = {
    {"RunningAsActivationStartsIt", 1, 0, 0, +1, 1, 0, 0},
    {"RunningForwardsAfterForwardCommand", 1, 0, 1, +1, 1, 0, 1},
    {"RunningBackwards", 1, 1, 0, -1, 1, 1, 0},
    {"Stopped", 0, 0, 0, 0, 0, 0, 0},
    {"ReverseFromPlainRunning", -1, 0, 0, -2, 1, 1, 0},
    {"ReverseWhileForwards", -1, 0, 1, -2, 1, 1, 0},
    {"ReverseWhileBackwards", -1, 1, 0, -2, 1, 1, 0},
    {"ForwardFromPlainRunning", 3, 0, 0, +2, 1, 0, 1},
    {"ForwardWhileForwards", 3, 0, 1, +2, 1, 0, 1},
    {"ForwardWhileBackwards", 3, 1, 0, +2, 1, 0, 1},
    {"StepBackFromStoppedOrPlainRunning", -2, 0, 0, -1, 0, 0, 0},
    {"StepBackHaltsForwards", -2, 0, 1, 0, 0, 0, 0},
    {"StepBackHaltsBackwards", -2, 1, 0, 0, 0, 0, 0},
    {"StepForwardFromStoppedOrPlainRunning", 2, 0, 0, +1, 0, 0, 0},
    {"StepForwardHaltsForwards", 2, 0, 1, 0, 0, 0, 0},
    {"StepForwardHaltsBackwards", 2, 1, 0, 0, 0, 0, 0},
};

class NextTickTable : public testing::TestWithParam<NextTick>
{
};

TEST_P(NextTickTable, FromEveryFrame)
{
    const NextTick &row = GetParam();
    for (std::int16_t l = 0; l < 8; ++l) {
        RunningState s = activated(l, row.n, row.m, row.mm);
        const std::int32_t slot = applySteppingRules(s);
        // C++'s % keeps the sign of a negative left side, so 8 is added before the second %. For
        // example, from l = 1 moving -2 frames: (-1 % 8 + 8) % 8 = 7, which is slot 8.
        const int expectedL = ((l + row.framesMoved) % 8 + 8) % 8;
        EXPECT_EQ(s.l, expectedL) << "from l = " << l;
        EXPECT_EQ(slot, 1 + expectedL) << "from l = " << l;
        EXPECT_EQ(s.n, row.nAfter);
        EXPECT_EQ(s.m, row.mAfter);
        EXPECT_EQ(s.mm, row.mmAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(SteppingRules, NextTickTable, testing::ValuesIn(nextTickTable), RowName());

struct WrapAround
{
    const char *name;
    // These are frames as shown, from 1 to 8. The test turns them into offsets by subtracting 1.
    int frameBefore; // 1..8
    std::int16_t n, m, mm;
    int frameAfter;
};

const WrapAround wrapAroundTable[] = {
    {"ForwardFromFrame8ShowsFrame1", 8, 1, 0, 0, 1},
    {"BackFromFrame1ShowsFrame8", 1, 1, 1, 0, 8},
    {"ForwardCommandAtFrame8ShowsFrame2", 8, 3, 0, 0, 2},
    {"ReverseCommandAtFrame1ShowsFrame7", 1, -1, 0, 0, 7},
    {"ReverseCommandAtFrame2ShowsFrame8", 2, -1, 0, 0, 8},
    {"StepBackAtFrame1ShowsFrame8", 1, -2, 0, 0, 8},
    {"StepForwardAtFrame8ShowsFrame1", 8, 2, 0, 0, 1},
};

class WrapAroundTable : public testing::TestWithParam<WrapAround>
{
};

TEST_P(WrapAroundTable, ShowsTheFrame)
{
    const WrapAround &row = GetParam();
    RunningState s
        = activated(static_cast<std::int16_t>(row.frameBefore - 1), row.n, row.m, row.mm);
    EXPECT_EQ(applySteppingRules(s), row.frameAfter);
}

INSTANTIATE_TEST_SUITE_P(SteppingRules, WrapAroundTable, testing::ValuesIn(wrapAroundTable),
                         RowName());

TEST(SteppingRules, FirstTickAfterActivationShowsFrame2AndFrame1ComesBackOnTheEighth)
{
    // From offset 0 running forwards, the first tick shows slot 2 and ticks two to seven show
    // slots 3 to 8. The eighth tick wraps to slot 1 and the ninth shows 2 again.
    RunningState s = activated(0, 1, 0, 0);
    EXPECT_EQ(applySteppingRules(s), 2);
    for (int tick = 2; tick < 8; ++tick)
        EXPECT_EQ(applySteppingRules(s), tick + 1);
    EXPECT_EQ(applySteppingRules(s), 1);
    EXPECT_EQ(applySteppingRules(s), 2);
}

TEST(SteppingRules, TickWhileStoppedChangesNothingAndShowsTheSameSlot)
{
    RunningState s = activated(5, 0, 0, 0);
    // The copy shows that the tick leaves every field untouched, l included, while still returning
    // slot 6 for offset 5.
    const RunningState before = s;
    EXPECT_EQ(applySteppingRules(s), 6);
    EXPECT_EQ(s, before);
}

TEST(SteppingRules, StepCommandsWalkOneFrameATickFromStopped)
{
    RunningState s = activated(0, 0, 0, 0);
    for (int expected : {8, 7, 6}) {
        // The tick resets n, so the command is stored again before each tick. From offset 0,
        // stepping back gives offsets 7, 6 and 5, then stepping forward gives 6, 7 and 0.
        s.n = -2;
        EXPECT_EQ(applySteppingRules(s), expected);
    }
    for (int expected : {7, 8, 1}) {
        s.n = 2;
        EXPECT_EQ(applySteppingRules(s), expected);
    }
}

TEST(SteppingRules, TickBeforeActivationWithNoCommandShowsSlot1AndChangesNothing)
{
    RunningState s;
    EXPECT_EQ(applySteppingRules(s), 1);
    EXPECT_EQ(s, RunningState{});
}

// Before activation the loop's size is still 0. A command found then takes effect on the mode
// but moves no frame, and never divides by zero.
TEST(SteppingRules, CommandBeforeActivationChangesModeButMovesNoFrame)
{
    struct Case
    {
        std::int16_t n, nAfter, mAfter, mmAfter;
    };
    // Each case gives the command, then the n, m and mm left after the tick. Reverse and forward
    // set their direction flag, while steps just leave the state stopped.
    for (const Case c :
         {Case{-1, 1, 1, 0}, Case{3, 1, 0, 1}, Case{-2, 0, 0, 0}, Case{2, 0, 0, 0}}) {
        RunningState s;
        s.n = c.n;
        EXPECT_EQ(applySteppingRules(s), 1) << "command " << c.n;
        EXPECT_EQ(s.l, 0);
        EXPECT_EQ(s.n, c.nAfter);
        EXPECT_EQ(s.m, c.mAfter);
        EXPECT_EQ(s.mm, c.mmAfter);
        // Further ticks before activation keep the frame where it is.
        EXPECT_EQ(applySteppingRules(s), 1);
    }
}

// Whatever the keys, clicks and moves store between ticks, the state stays sound.
TEST(SteppingRules, RandomCommandsKeepEveryInvariant)
{
    // The fixed seed makes any failure repeat at the same event number.
    std::mt19937 random(20261214);
    const std::int16_t commands[] = {-1, 3, -2, 2};
    RunningState s = activated(0, 1, 0, 0);
    RunningState saved = s;
    bool manual = false;
    for (int event = 0; event < 200000; ++event) {
        // Cases 2 and 3 both fall through to default. So half the events are ticks, a quarter are
        // commands and a quarter are clicks.
        switch (random() % 4) {
        case 0: // a key, or a move in manual mode
            s.n = commands[random() % 4];
            break;
        case 1: // a click: save on entering manual mode, restore on leaving it
            // Leaving manual mode restores only n, m and mm. The offset l keeps whatever the ticks
            // did meanwhile.
            if (!manual)
                saved = s;
            else {
                s.n = saved.n;
                s.m = saved.m;
                s.mm = saved.mm;
            }
            manual = !manual;
            break;
        default: {
            const std::int32_t slot = applySteppingRules(s);
            ASSERT_TRUE(isSound(s)) << "event " << event;
            ASSERT_GE(slot, 1);
            ASSERT_LE(slot, 8);
            ASSERT_TRUE(s.n == 0 || s.n == 1);
        }
        }
    }
}

} // namespace
