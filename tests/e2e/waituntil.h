#pragma once

#include <chrono>
#include <thread>

// Deadlines are generous: the tests must hold on a loaded machine, and they only cost time when
// something is wrong.
inline constexpr std::chrono::milliseconds pollDeadline{20000};
inline constexpr std::chrono::milliseconds pollEvery{5};

// Asks `done` every few milliseconds until it holds or `timeout` has passed; true if it held.
template<class Condition>
bool waitUntil(Condition done, std::chrono::milliseconds timeout = pollDeadline)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollEvery);
    }
}
