// The built program, started where it has no X display to show its window on: one line that
// says which display it tried, and an exit status of its own, never Qt's abort.
#include "rowname.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int noDisplayStatus = 3;

struct Outcome
{
    std::optional<int> exitCode; // none when the program did not exit by itself
    int signal = 0;
    std::string output; // standard output and standard error together
};

// The environment of this test with the variables that choose a display taken out, then `set`.
std::vector<std::string> environmentWith(const std::map<std::string, std::string> &set)
{
    std::vector<std::string> out;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "DISPLAY" && name != "QT_QPA_PLATFORM" && name != "WAYLAND_DISPLAY"
            && name != "XDG_SESSION_TYPE")
            out.push_back(entry);
    }
    for (const auto &[name, value] : set)
        out.push_back(name + "=" + value);
    return out;
}

// Runs the program until it ends, or kills it after a generous deadline.
Outcome runProgram(const std::vector<std::string> &environment)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    std::vector<char *> envp;
    for (const auto &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    char program[] = KOVREL_BINARY;
    char *argv[] = {program, nullptr};

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execve(program, argv, envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{pipeFds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            ADD_FAILURE() << "the program was still running after 60 s";
            kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        outcome.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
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
    std::map<std::string, std::string> set;
    std::string said = row.said;
    if (row.display) {
        std::string display = *row.display;
        if (display == ":") {
            display = absentDisplay();
            said = "DISPLAY=" + display;
        }
        set["DISPLAY"] = display;
    }
    if (row.platform)
        set["QT_QPA_PLATFORM"] = row.platform;

    const Outcome outcome = runProgram(environmentWith(set));
    EXPECT_EQ(outcome.signal, 0) << outcome.output;
    EXPECT_EQ(outcome.exitCode, noDisplayStatus) << outcome.output;
    EXPECT_EQ(outcome.output, "kovrel: cannot open the X display: " + said + "\n");
}

INSTANTIATE_TEST_SUITE_P(NoDisplay, NoDisplayTable, testing::ValuesIn(noDisplayTable), RowName());

} // namespace
