// ESC and a double-click end the real program, with exit status 0, whatever it is doing.

#include "viewersession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;

enum class Before { turning, standing, manualMode };
enum class Ending { escape, doubleClick };

struct Row
{
    std::string name;
    Before before;
    Ending ending;
};

void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

class EndingTest : public testing::TestWithParam<Row>
{
protected:
    ViewerSession session;
    RunningViewer &viewer = session.viewer;
};

TEST_P(EndingTest, endsTheProgramWithStatusZero)
{
    const Row &row = GetParam();
    switch (row.before) {
    case Before::turning:
        viewer.waitUntilTurning();
        break;
    case Before::standing:
        stopTheJoint(viewer);
        break;
    case Before::manualMode: {
        int frame = stopTheJoint(viewer);
        viewer.moveMouse(300, 200);
        viewer.click();
        // A move in manual mode steps the standing joint: proof that the click was read.
        viewer.moveMouse(340, 200);
        viewer.waitForMoves(frame, {{1}});
        break;
    }
    }
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(viewer.process().running());

    if (row.ending == Ending::escape) {
        viewer.key("Escape");
    } else {
        // Away from the click before, so that it cannot pair with the first of these two.
        viewer.moveMouse(600, 300);
        viewer.doubleClick();
    }
    EXPECT_EQ(viewer.process().waitForExit(10s), 0);
}

const Row rows[] = {
    {"escapeWhileTurning", Before::turning, Ending::escape},
    {"escapeWhileStanding", Before::standing, Ending::escape},
    {"escapeInManualMode", Before::manualMode, Ending::escape},
    {"doubleClickWhileTurning", Before::turning, Ending::doubleClick},
    {"doubleClickWhileStanding", Before::standing, Ending::doubleClick},
    {"doubleClickInManualMode", Before::manualMode, Ending::doubleClick},
};

INSTANTIATE_TEST_SUITE_P(, EndingTest, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<Row> &row) { return row.param.name; });

} // namespace
