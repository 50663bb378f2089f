// The fenv table: getfenv and setfenv as Lua 5.1's base functions, except that
// setfenv leaves a C function's environment alone and has no level-0 case.
#include <lua.hpp>

#include "lua/LuaHostModules.h"

namespace {

// Pushes the function named by argument 1: a function, or a stack level.
void pushFunctionArg(lua_State* L, bool bOptional) {
    if (lua_isfunction(L, 1)) {
        lua_pushvalue(L, 1);
        return;
    }
    int nLevel = bOptional ? luaL_optint(L, 1, 1) : luaL_checkint(L, 1);
    luaL_argcheck(L, nLevel >= 0, 1, "level must be non-negative");
    lua_Debug ar;
    if (lua_getstack(L, nLevel, &ar) == 0) luaL_argerror(L, 1, "invalid level");
    lua_getinfo(L, "f", &ar);
    if (lua_isnil(L, -1)) luaL_error(L, "no function environment for tail call at level %d", nLevel);
}

int fenvGet(lua_State* L) {
    pushFunctionArg(L, true);
    if (lua_iscfunction(L, -1)) {
        lua_pushvalue(L, LUA_GLOBALSINDEX);
    } else {
        lua_getfenv(L, -1);
    }
    return 1;
}

int fenvSet(lua_State* L) {
    luaL_checktype(L, 2, LUA_TTABLE);
    pushFunctionArg(L, false);
    if (lua_iscfunction(L, -1)) return 1;
    lua_pushvalue(L, 2);
    if (lua_setfenv(L, -2) == 0) luaL_error(L, "'setfenv' cannot change environment of given object");
    return 1;
}

const luaL_Reg kFunctions[] = {{"getfenv", fenvGet}, {"setfenv", fenvSet}, {nullptr, nullptr}};

}  // namespace

int luaopen_fenv(lua_State* L) {
    luaL_register(L, "fenv", kFunctions);
    return 1;
}
