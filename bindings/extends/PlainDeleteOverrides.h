// delete of a plain class the script makes (not an engine object): besides what every
// generated delete checks, the script's value forgets the object, so a later call
// raises the self error and Lua's collector leaves the freed object alone.
#pragma once

#include "core/BindingChecks.h"
#include "core/EngineBindingSupport.h"

namespace rzbind {

template <class T>
int deletePlainObject(lua_State* L, const char* pszType) {
    tolua_Error err;
    if (!tolua_isusertype(L, 1, pszType, 0, &err) || !tolua_isnoobj(L, 2, &err)) {
        tolua_error(L, "#ferror in function 'delete'.", &err);
        return 0;
    }
    T* self = static_cast<T*>(tolua_tousertype(L, 1, 0));
    if (!self) tolua_error(L, "invalid 'self' in function 'delete'", NULL);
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
