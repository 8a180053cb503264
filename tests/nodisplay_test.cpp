// The built program, started where it has no X display to show its window on: one line that
// says which display it tried, and an exit status of its own, never Qt's abort.
#include "childprocess.h"
#include "rowname.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int noDisplayStatus = 3;

struct Outcome
{
    std::optional<int> status; // the exit code, or 128 + a signal; none if it did not end
    std::string output;        // standard output and standard error together
};

// Runs the program with `environment` (see ChildProcess::Options) until it ends, or for a
// generous deadline.
Outcome runProgram(std::vector<std::string> environment)
{
    char outputPath[] = "/tmp/kovrel-nodisplay-XXXXXX";
    const int fd = mkstemp(outputPath);
    if (fd < 0)
        return {};
    close(fd);
    Outcome outcome;
    {
        ChildProcess program({KOVREL_BINARY}, {std::move(environment), outputPath});
        outcome.status = program.waitForExit(std::chrono::seconds(60));
    }
    if (std::FILE *file = std::fopen(outputPath, "rb")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            outcome.output.append(buffer, got);
        std::fclose(file);
    }
    std::remove(outputPath);
    return outcome;
}

bool exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// A display number that no X server on this machine holds.
std::string absentDisplay()
{
    int number = 59990;
    while (exists("/tmp/.X11-unix/X" + std::to_string(number))
           || exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    return ":" + std::to_string(number);
}

struct NoDisplay
{
    const char *name;
    std::optional<std::string> display; // none: unset; ":" alone: a display that no server holds
    const char *platform;               // QT_QPA_PLATFORM, or null for Qt's own choice
    std::string said;                   // after "kovrel: cannot open the X display: "
};

const NoDisplay noDisplayTable[] = {
    {"DisplayUnset", std::nullopt, nullptr, "DISPLAY is not set"},
    {"DisplayEmpty", "", nullptr, "DISPLAY is empty"},
    {"DisplayOfNoServer", ":", nullptr, "DISPLAY=:"},
    {"DisplayOfNoServerOnTheAskedForX11Platform", ":", "xcb", "DISPLAY=:"},
    {"DisplayThatIsNoDisplayName", "no-such-display", nullptr, "DISPLAY=no-such-display"},
};

class NoDisplayTable : public testing::TestWithParam<NoDisplay>
{
};

TEST_P(NoDisplayTable, SaysSoInOneLineAndEndsWithItsOwnStatus)
{
    const NoDisplay &row = GetParam();
    // The variables that choose a display are taken out, then the row's own are set.
    std::vector<std::string> environment{"DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
                                         "XDG_SESSION_TYPE"};
    std::string said = row.said;
    if (row.display) {
        std::string display = *row.display;
        if (display == ":") {
            display = absentDisplay();
            said = "DISPLAY=" + display;
        }
        environment.push_back("DISPLAY=" + display);
    }
    if (row.platform)
        environment.push_back(std::string("QT_QPA_PLATFORM=") + row.platform);

    const Outcome outcome = runProgram(std::move(environment));
    ASSERT_TRUE(outcome.status) << "the program was still running after 60 s";
    EXPECT_LT(*outcome.status, 128) << "ended by a signal: " << outcome.output;
    EXPECT_EQ(*outcome.status, noDisplayStatus) << outcome.output;
    EXPECT_EQ(outcome.output, "kovrel: cannot open the X display: " + said + "\n");
}

INSTANTIATE_TEST_SUITE_P(NoDisplay, NoDisplayTable, testing::ValuesIn(noDisplayTable), RowName());

} // namespace
