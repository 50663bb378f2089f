// What the platform stand-ins record is bounded: each keeps its most recent calls
// only, so a long play session does not grow the process.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// How many calls a stand-in keeps of each kind.
const size_t kRecentCallsKept = 256;

// Appends the call, dropping the oldest once the list is full.
template <class T>
inline void PushRecentCall(std::vector<T>& vecCalls, T call) {
    if (vecCalls.size() >= kRecentCallsKept) vecCalls.erase(vecCalls.begin(), vecCalls.end() - (kRecentCallsKept - 1));
    vecCalls.push_back(std::move(call));
}
