// Touch and set bindings: scripts make empty sets to hand touches to the dispatcher.
#pragma once

#include "BindingChecks.h"
#include "base/CCSet.h"
#include "input/CCTouch.h"

using namespace e2d;

namespace rzbind {

// An empty autoreleased set.
inline CCSet* rz_CCSet_create() {
    CCSet* pSet = new CCSet();
    pSet->autorelease();
    return pSet;
}

}  // namespace rzbind

using namespace rzbind;
