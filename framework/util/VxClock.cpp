// The framework's millisecond clock, counted from the second the program was loaded.
#include <sys/time.h>
#include <atomic>
#include "CVxUtil.h"

namespace {

long ReadSecondsOfDay() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return (long)tv.tv_sec;
}

// Read once while the program loads; only its whole seconds count.
const long s_lBaseSeconds = ReadSecondsOfDay();
std::atomic<VxTimeSourceFunc> s_pfnTimeSource(nullptr);

}  // namespace

unsigned TimeGetTime() {
    VxTimeSourceFunc pfn = s_pfnTimeSource.load(std::memory_order_acquire);
    if (pfn) return pfn();
    timeval tv;
    gettimeofday(&tv, nullptr);
    unsigned long long ms =
        (unsigned long long)(tv.tv_sec - s_lBaseSeconds) * 1000ULL + (unsigned long long)(tv.tv_usec / 1000);
    return (unsigned)ms;
}

void VxSetTimeSource(VxTimeSourceFunc pfnSource) { s_pfnTimeSource.store(pfnSource, std::memory_order_release); }
