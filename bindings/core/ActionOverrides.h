// Action base and composing-action bindings: the engine classes their functions take
// and return, and the original target as far as it is known to be alive. A speed
// action's reverse is a speed action, and is pushed as one.
#pragma once

#include "actions/CCAction.h"
#include "actions/CCActionComposite.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionRepeat.h"
#include "actions/CCSpeed.h"
#include "base/CCArray.h"
#include "base/CCGeometry.h"
#include "nodes/CCNode.h"

namespace rzbind {

// The node the action was last started on while the action runs on it (the action
// keeps its running target alive); nil once it stopped, when that node may be gone.
inline CCNode* rz_CCAction_getOriginalTarget(CCAction* self) {
    return self->getTarget() == self->getOriginalTarget() ? self->getOriginalTarget() : nullptr;
}

}  // namespace rzbind

using namespace rzbind;
