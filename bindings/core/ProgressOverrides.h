// Progress action and progress timer bindings: the engine headers for the generated
// code, the timer's type held to the kinds a timer has, and its colour, which is its
// sprite's.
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

// The timer's colour is its sprite's while it has one: the script's value is cleared
// when the sprite goes (replaced by setSprite, say), not only with the timer.
#define TOLUA_DISABLE_tolua_EngineBinding_CCProgressTimer_getColor00
static int tolua_EngineBinding_CCProgressTimer_getColor00(lua_State* tolua_S) {
    CCProgressTimer* self = static_cast<CCProgressTimer*>(checkSelfOnly(tolua_S, "CCProgressTimer", "getColor"));
    if (!self) return 0;
    const ccColor3B& colour = self->getColor();
    if (CCSprite* pSprite = self->getSprite()) rz_tolua_push_member(tolua_S, pSprite, &colour, "const ccColor3B");
    else rz_tolua_push_member(tolua_S, self, &colour, "const ccColor3B");
    return 1;
}
