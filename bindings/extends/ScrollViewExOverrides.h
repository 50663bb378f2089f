// Extended scroll view bindings: the direction arrives as a number held to the four
// directions; delete refuses a view the engine still holds, and of a delegate makes
// the script's value forget it.
#pragma once

#include "core/BindingChecks.h"
#include "extends/PlainDeleteOverrides.h"
#include "extends/CCScrollViewEx.h"
#include "gui/CCScale9Sprite.h"

using namespace e2d;
using namespace e2d::extension;

#define TOLUA_DISABLE_tolua_EngineExtends_CCScrollViewEx_delete00
static int tolua_EngineExtends_CCScrollViewEx_delete00(lua_State* tolua_S) {
    return deleteObject<CCScrollViewEx>(tolua_S, "CCScrollViewEx");
}

#define TOLUA_DISABLE_tolua_EngineExtends_CCScrollViewExDelegate_delete00
static int tolua_EngineExtends_CCScrollViewExDelegate_delete00(lua_State* tolua_S) {
    return deletePlainObject<CCScrollViewExDelegate>(tolua_S, "CCScrollViewExDelegate");
}

namespace rzbind {

inline int getDirection(CCScrollViewEx* self) { return static_cast<int>(self->getDirection()); }

inline void setDirection(CCScrollViewEx* self, lua_State* L, int nDirection) {
    requireEnum(L, nDirection, kCCScrollViewExDirectionNone, kCCScrollViewExDirectionBoth, "setDirection");
    self->setDirection(static_cast<CCScrollViewExDirection>(nDirection));
}

}  // namespace rzbind

using namespace rzbind;
