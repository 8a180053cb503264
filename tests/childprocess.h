#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started in a process group of its own, so that it and everything it starts can be
// ended together. The destructor ends the group if it is still there, so nothing outlives a test,
// failed or not.
class ChildProcess
{
public:
    struct Options
    {
        // NAME=VALUE entries that replace or add to this process's environment; a NAME alone
        // takes that variable out.
        std::vector<std::string> environment;
        // Where standard output and standard error go; /dev/null when empty.
        std::string outputPath;
        // Standard output is kept in a pipe for output().
        bool captureOutput = false;
    };

    ChildProcess(const std::vector<std::string> &argv, const Options &options);
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    pid_t pid() const { return m_pid; }

    // The exit status once the program has ended: its exit code, or 128 + the signal that killed
    // it. Empty if it is still running after `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();

    // Everything the program wrote to standard output; call after it has ended.
    std::string output();

    // Ends the whole process group: SIGTERM, then SIGKILL for whatever is left after a while.
    void stop();

private:
    std::optional<int> reap(bool block);

    pid_t m_pid = -1;
    std::optional<int> m_status;
    int m_outputFd = -1;
};
