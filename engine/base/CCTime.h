// Wall-clock readings and their difference in milliseconds.
#pragma once

#include <sys/time.h>

namespace e2d {

typedef struct timeval cc_timeval;

class CCTime {
public:
    // Fills the record when it is not null; always 0.
    static int getTimeOfDay(cc_timeval* tp);
    // Milliseconds from start to end; 0 when either is null.
    static double diffMilliseconds(const cc_timeval* start, const cc_timeval* end);
};

}  // namespace e2d
