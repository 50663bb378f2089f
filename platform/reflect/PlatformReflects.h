// The platform's handlers of the scripts' reflect events, registered with the shell
// once it has started.
#pragma once

// Registers one handler per supported reflect id through the shell facade; 0 when
// there is no facade, else 1.
int RegisterPlatformReflects();
