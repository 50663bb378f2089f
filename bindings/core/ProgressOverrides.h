// Progress action and progress timer bindings: the engine headers for the generated
// code, and the timer's type held to the kinds a timer has.
#pragma once

#include "BindingChecks.h"
#include "actions/CCActionProgressTimer.h"
#include "misc/CCProgressTimer.h"
#include "sprites/CCSprite.h"

using namespace e2d;

namespace rzbind {

inline void setTimerType(CCProgressTimer* self, lua_State* L, int nType) {
    requireEnum(L, nType, kCCProgressTimerTypeRadial, kCCProgressTimerTypeBar, "setType");
    self->setType(static_cast<CCProgressTimerType>(nType));
}

}  // namespace rzbind
