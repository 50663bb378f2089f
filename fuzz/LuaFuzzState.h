// A Lua state kept for a whole fuzz run, with the standard libraries and one module.
#pragma once

#include <lua.hpp>

inline lua_State* LuaFuzzState(lua_CFunction opener) {
    static lua_State* s_L = [opener] {
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        lua_pushcfunction(L, opener);
        lua_call(L, 0, 0);
        return L;
    }();
    return s_L;
}

// Calls global table.function with the strings as arguments, protected; empties the stack.
inline void LuaFuzzCall(lua_State* L, const char* table, const char* function, const char* const* args,
                        const size_t* sizes, int count) {
    lua_getglobal(L, table);
    lua_getfield(L, -1, function);
    for (int i = 0; i < count; ++i) lua_pushlstring(L, args[i], sizes[i]);
    lua_pcall(L, count, LUA_MULTRET, 0);
    lua_settop(L, 0);
    lua_gc(L, LUA_GCSTEP, 64);
}
