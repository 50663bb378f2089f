// Coloured node bindings: nothing hand-written.
#pragma once

#include "nodes/CCNodeRGBA.h"
