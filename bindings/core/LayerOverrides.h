// Layer and scene bindings: the touch mode arrives as a number held to its
// enumeration; delete refuses a coloured layer the engine still holds.
#pragma once

#include "BindingChecks.h"
#include "layers/CCLayer.h"
#include "layers/CCLayerColor.h"
#include "layers/CCLayerMultiplex.h"
#include "nodes/CCScene.h"

using namespace e2d;

namespace rzbind {

inline void setTouchMode(CCLayer* self, lua_State* L, int nMode) {
    requireEnum(L, nMode, kCCTouchesAllAtOnce, kCCTouchesOneByOne, "setTouchMode");
    self->setTouchMode(static_cast<ccTouchesMode>(nMode));
}

}  // namespace rzbind

using namespace rzbind;

#define TOLUA_DISABLE_tolua_EngineBinding_CCLayerRGBA_delete00
static int tolua_EngineBinding_CCLayerRGBA_delete00(lua_State* tolua_S) {
    return deleteObject<CCLayerRGBA>(tolua_S, "CCLayerRGBA");
}
