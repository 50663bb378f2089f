// The platform's handlers of the scripts' reflect events, registered with the shell
// once it has started.
#pragma once

#include <vector>

#include "TEvent.h"

// Registers one handler per supported reflect id through the shell facade; 0 when
// there is no facade, else 1.
int RegisterPlatformReflects();
// The ids RegisterPlatformReflects registers, in its order.
std::vector<int> PlatformReflectIds();
// The handler registered for the id, or null when the platform serves none.
VxEvtGlobalFuncObj::PFN_EVT PlatformReflectHandler(int nId);
