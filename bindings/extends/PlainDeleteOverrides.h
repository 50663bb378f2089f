// delete of a plain class the script makes (not an engine object): besides what every
// generated delete checks, the script's value forgets the object, so a later call
// raises the self error and Lua's collector leaves the freed object alone.
#pragma once

#include "core/BindingChecks.h"
#include "core/EngineBindingSupport.h"

namespace rzbind {

template <class T>
int deletePlainObject(lua_State* L, const char* pszType) {
    T* self = static_cast<T*>(checkDeleteSelf(L, pszType));
    if (!self) return 0;
    if (!rz_tolua_disown(L, self)) return rz_tolua_not_owned(L);
    lua_pushliteral(L, "tolua_gc");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, self);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    rz_tolua_forget_value(L, self, pszType);
    delete self;
    return 0;
}

}  // namespace rzbind

using namespace rzbind;
