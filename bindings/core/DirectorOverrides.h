// Application, touch dispatcher and director bindings: the projection arrives as a
// number held to its enumeration; the application object is never deleted.
#pragma once

#include "BindingChecks.h"
#include "director/CCDirector.h"
#include "input/CCTouchDispatcher.h"
#include "nodes/CCScene.h"
#include "platform/CCApplication.h"
#include "platform/CCEGLView.h"

using namespace e2d;

namespace rzbind {

inline void setProjection(CCDirector* self, lua_State* L, int nProjection) {
    requireEnum(L, nProjection, kCCDirectorProjection2D, kCCDirectorProjectionCustom, "setProjection");
    self->setProjection(static_cast<ccDirectorProjection>(nProjection));
}

}  // namespace rzbind

using namespace rzbind;

// delete: the one application object runs the process; a script never destroys it.
#define TOLUA_DISABLE_tolua_EngineBinding_CCApplication_delete00
static int tolua_EngineBinding_CCApplication_delete00(lua_State* tolua_S) {
    if (!checkDeleteSelf(tolua_S, "CCApplication")) return 0;
    return luaL_error(tolua_S, "delete: the application object stays while the process runs");
}
