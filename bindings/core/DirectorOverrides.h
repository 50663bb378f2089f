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
    tolua_Error tolua_err;
    if (!tolua_isusertype(tolua_S, 1, "CCApplication", 0, &tolua_err) || !tolua_isnoobj(tolua_S, 2, &tolua_err)) {
        tolua_error(tolua_S, "#ferror in function 'delete'.", &tolua_err);
        return 0;
    }
    if (!tolua_tousertype(tolua_S, 1, 0)) tolua_error(tolua_S, "invalid 'self' in function 'delete'", NULL);
    return luaL_error(tolua_S, "delete: the application object stays while the process runs");
}
