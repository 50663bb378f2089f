// The game-bundle checks made before the first frame.
#include "launch/BundleChecks.h"

#include <stdio.h>

#include "relay/CEnvRelay.h"

bool HoldsStartUpScript(const CHostDevice& device) {
    if (GetEnvRelay()->HasStartUpScript()) return true;
    fprintf(stderr, "rozodaru: not a game bundle: no package of '%s' holds the start-up script (HostAdapter)\n",
            device.strResPath.c_str());
    return false;
}
