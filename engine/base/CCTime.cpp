// Wall-clock readings.
#include "base/CCTime.h"

namespace e2d {

int CCTime::getTimeOfDay(cc_timeval* tp) {
    if (tp != nullptr) {
        ::gettimeofday(tp, nullptr);
    }
    // The result of gettimeofday is not passed on.
    return 0;
}

double CCTime::diffMilliseconds(const cc_timeval* start, const cc_timeval* end) {
    if (start == nullptr || end == nullptr) {
        return 0.0;
    }
    // The seconds are widened to double before scaling, so large tv_sec values do not overflow. A
    // start of {1 s, 900000 us} and an end of {2 s, 100000 us} give 2100 - 1900 = 200 ms.
    const double dEnd = static_cast<double>(end->tv_sec) * 1000.0 + static_cast<double>(end->tv_usec) / 1000.0;
    const double dStart = static_cast<double>(start->tv_sec) * 1000.0 + static_cast<double>(start->tv_usec) / 1000.0;
    return dEnd - dStart;
}

}  // namespace e2d
