// Action base and composing-action bindings: nothing hand-written; the engine
// classes their functions take and return. A speed action's reverse is a speed
// action, and is pushed as one.
#pragma once

#include "actions/CCAction.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionRepeat.h"
#include "actions/CCSpeed.h"
#include "base/CCArray.h"
#include "base/CCGeometry.h"
#include "nodes/CCNode.h"
