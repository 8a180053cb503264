/*
 * Starts a program as a child process in its own process group, with stdin from /dev/null and its
 * output either sent down a pipe or written to a file. The environment is the parent's, merged
 * with overrides. The constructor throws if pipe, fork or exec fails; an exec failure is reported
 * back through a close-on-exec pipe. reap stores the exit status once it is known, and running,
 * waitForExit and stop are built on it. stop sends SIGTERM to the whole group, then SIGKILL after
 * 3 seconds, and the destructor calls it.
 */
#include "childprocess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// Entries are keyed by name in a std::map, so the result is sorted. An override without '='
// removes that name, and one with '=' replaces or adds it.
std::vector<std::string> mergedEnvironment(const std::vector<std::string> &overrides)
{
    std::map<std::string, std::string> entries;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        entries[entry.substr(0, entry.find('='))] = entry;
    }
    for (const auto &entry : overrides) {
        if (entry.find('=') == std::string::npos)
            entries.erase(entry);
        else
            entries[entry.substr(0, entry.find('='))] = entry;
    }
    std::vector<std::string> merged;
    for (const auto &[name, entry] : entries)
        merged.push_back(entry);
    return merged;
}

// The pointers point into the strings and stay valid only while those strings live unchanged; the
// trailing null ends the array, as exec requires.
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
    // Everything the child needs is made before fork: after it only plain system calls run.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = mergedEnvironment(options.environment);
    auto argPointers = pointers(args);
    auto envPointers = pointers(env);
    // An empty path sends the output to /dev/null.
    const std::string outputPath = options.outputPath.empty() ? "/dev/null" : options.outputPath;

    int outputPipe[2] = {-1, -1};
    if (options.captureOutput && pipe2(outputPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    // The child reports here why exec failed; a successful exec closes it.
    int execReport[2];
    if (pipe2(execReport, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    // Taken before fork, for the check that the parent is still alive.
    const pid_t parent = getpid();

    m_pid = fork();
    if (m_pid == 0) {
        setpgid(0, 0);
        // Should the test program die without its destructors (a crash, a timeout's SIGKILL),
        // the program goes with it instead of living on with its X server.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took hold, no death signal will come, so the child gives
        // up here.
        if (getppid() != parent)
            _exit(127);
        sigset_t none;
        sigemptyset(&none);
        // The signal mask is inherited and survives exec, so it is cleared.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, STDIN_FILENO);
        if (outputPipe[1] >= 0) {
            dup2(outputPipe[1], STDOUT_FILENO);
            dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
        } else {
            dup2(open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
            // stderr goes to the same file as stdout.
            dup2(STDOUT_FILENO, STDERR_FILENO);
        }
        execvpe(argPointers[0], argPointers.data(), envPointers.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(execReport[1], &error, sizeof error);
        _exit(127);
    }
    // Saved before close can overwrite errno.
    const int forkError = errno;
    close(execReport[1]);
    if (outputPipe[1] >= 0)
        close(outputPipe[1]);
    m_outputFd = outputPipe[0];
    if (m_pid < 0) {
        close(execReport[0]);
        throw std::runtime_error("fork: " + std::string(std::strerror(forkError)));
    }
    int execError = 0;
    ssize_t got;
    // A successful exec closes the write end, so read returns 0; only a full int means the child
    // reported an error.
    do {
        got = read(execReport[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(execReport[0]);
    if (got == sizeof execError) {
        // Collects the child, which exits with 127 after its report.
        reap(true);
        m_pid = -1;
        throw std::runtime_error("cannot start " + args.front() + ": " + std::strerror(execError));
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
    // Once a status is known, or when there is no child, the stored value is returned without
    // calling waitpid.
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
    // Reads until end of file, retrying on EINTR, so it blocks until every holder of the write end
    // has closed it.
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
    // Setting this makes a second stop, such as the destructor's, do nothing.
    m_pid = -1;
}
