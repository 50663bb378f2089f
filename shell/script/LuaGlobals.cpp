// Safe reads of globals from C++ (see LuaGlobals.h).
#include "script/LuaGlobals.h"

#include <lua.hpp>

namespace {

int getGlobalWithMetamethods(lua_State* L) {
    lua_gettable(L, LUA_GLOBALSINDEX);
    return 1;
}

}  // namespace

void LuaRetryGlobalSafe(lua_State* L, const char* pszName) {
    if (!lua_getmetatable(L, LUA_GLOBALSINDEX)) return;
    lua_pop(L, 2);  // the metatable and the nil
    lua_pushcfunction(L, getGlobalWithMetamethods);
    lua_pushstring(L, pszName);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

void LuaPushGlobalSafe(lua_State* L, const char* pszName) {
    lua_pushstring(L, pszName);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) LuaRetryGlobalSafe(L, pszName);
}
