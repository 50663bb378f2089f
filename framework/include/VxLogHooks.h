// Test hooks of the log writer: a replaceable time source and a ring reset, so
// tests can cross a local midnight and start from the start-up ring.
#pragma once
#include <time.h>

// Replaces the time source of WriteLog (seconds since the epoch); NULL restores time().
void VxLogSetTimeSource(time_t (*pfnNow)(void));
// Empties the five repeat slots and puts the ring index back to 0.
void VxLogResetRing(void);
