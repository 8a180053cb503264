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
    viewer.waitForAnyFrame();
    switch (row.before) {
    case Before::turning:
        break;
    case Before::standing:
        viewer.key("period");
        viewer.waitUntilSteady(1500ms);
        break;
    case Before::manualMode:
        viewer.moveMouse(300, 200);
        viewer.click();
        // A move in manual mode steps the joint and stops it: proof that the click was read,
        // and time enough that the click cannot pair with what follows.
        viewer.moveMouse(340, 200);
        viewer.waitUntilSteady(400ms);
        break;
    }
    ASSERT_TRUE(viewer.process().running());

    if (row.ending == Ending::escape) {
        viewer.key("Escape");
    } else {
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
