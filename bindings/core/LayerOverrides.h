// Layer and scene bindings: the touch mode arrives as a number held to its
// enumeration.
#pragma once

#include "BindingChecks.h"
#include "layers/CCLayer.h"
#include "nodes/CCScene.h"

using namespace e2d;

namespace rzbind {

inline void setTouchMode(CCLayer* self, lua_State* L, int nMode) {
    requireEnum(L, nMode, kCCTouchesAllAtOnce, kCCTouchesOneByOne, "setTouchMode");
    self->setTouchMode(static_cast<ccTouchesMode>(nMode));
}

}  // namespace rzbind

using namespace rzbind;
