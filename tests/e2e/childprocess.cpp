/*
 * Starts a program through posix_spawnp in a process group of its own, with stdin from /dev/null
 * and its output either piped back (stderr dropped) or written to a file. The child's environment
 * is the parent's, with the given overrides on top. reap caches the exit status, and running and
 * waitForExit poll it. stop ends the whole group, and the destructor calls it before closing the
 * pipe.
 */
#include "childprocess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// Entries are keyed by the text before '=', so an override replaces an inherited entry of the same
// name: "HOME=/a" inherited and "HOME=/b" given leave only "HOME=/b". The map also sorts the
// result by name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &overrides)
{
    std::map<std::string, std::string> entries;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        entries[entry.substr(0, entry.find('='))] = entry;
    }
    for (const auto &entry : overrides)
        entries[entry.substr(0, entry.find('='))] = entry;
    std::vector<std::string> merged;
    for (const auto &[name, entry] : entries)
        merged.push_back(entry);
    return merged;
}

// The pointers point into `strings`, which must outlive the result and must not grow. The trailing
// null ends the list as argv and envp require.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> result;
    for (auto &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &argv, const Options &options)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int outputPipe[2] = {-1, -1};
    if (options.captureOutput) {
        // O_CLOEXEC keeps both pipe ends out of the child, except the copy that dup2 places on
        // stdout.
        if (pipe2(outputPipe, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        const char *path = options.outputPath.empty() ? "/dev/null" : options.outputPath.c_str();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path,
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in order, so stderr duplicates the stdout opened just before.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process group id of 0 makes the child lead a new group numbered by its pid, which stop
    // signals as -m_pid. The empty mask keeps the parent's blocked signals from reaching the
    // child.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);

    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(options.environment);
    auto argPointers = pointers(args);
    auto envPointers = pointers(env);
    const int error = posix_spawnp(&m_pid, args.front().c_str(), &actions, &attributes,
                                   argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Closing the parent's write end lets output() see end of file once the child closes its copy.
    if (outputPipe[1] >= 0)
        close(outputPipe[1]);
    m_outputFd = outputPipe[0];
    if (error != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " + args.front() + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess()
{
    stop();
    if (m_outputFd >= 0)
        close(m_outputFd);
}

std::optional<int> ChildProcess::reap(bool block)
{
    // Once a status is cached, it is returned without calling waitpid again.
    if (m_status || m_pid < 0)
        return m_status;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == m_pid) {
        if (WIFEXITED(status))
            m_status = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            m_status = 128 + WTERMSIG(status);
    }
    return m_status;
}

bool ChildProcess::running()
{
    return !reap(false);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Polls every 5 ms, and a zero timeout checks exactly once.
    while (!reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}

std::string ChildProcess::output()
{
    std::string text;
    if (m_outputFd < 0)
        return text;
    char buffer[4096];
    ssize_t got;
    // Blocks until end of file, retrying after EINTR.
    while ((got = read(m_outputFd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

void ChildProcess::stop()
{
    if (m_pid < 0)
        return;
    if (running()) {
        // The whole group, so that whatever the program started ends with it.
        ::kill(-m_pid, SIGTERM);
        if (!waitForExit(std::chrono::seconds(3))) {
            ::kill(-m_pid, SIGKILL);
            reap(true);
        }
    }
    m_pid = -1;
}
