// Test helper: polls a condition until it holds, with a generous deadline that only
// a broken build reaches (tests must pass on a slow, saturated machine).
#pragma once
#include <chrono>
#include <thread>

namespace rztest {

const std::chrono::milliseconds kWaitDeadline(30000);

// Calls pred until it returns true (then true) or the deadline passes (then false),
// sleeping a millisecond between calls.
template <class Pred>
bool WaitUntil(Pred pred, std::chrono::milliseconds deadline = kWaitDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= end) return pred();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace rztest
