// Ease action bindings: nothing hand-written; the engine's ease classes.
#pragma once

#include "actions/CCActionEase.h"
