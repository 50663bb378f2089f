// The checks that tell a game bundle from a folder that only looks like one, once the
// shell has opened its packages.
#pragma once

#include "host/CHostDevice.h"

// True when a package of the bundle holds the start-up script; else false, said on
// standard error: a folder without one would draw nothing and call the run done.
bool HoldsStartUpScript(const CHostDevice& device);
