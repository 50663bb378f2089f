// Test helpers that run Lua source in a state and read a value back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

namespace rztest {

// Runs the source; a Lua error fails the test with its message. Empties the stack.
inline void LuaRun(lua_State* L, const std::string& src) {
    ASSERT_EQ(0, luaL_dostring(L, src.c_str())) << lua_tostring(L, -1);
    lua_settop(L, 0);
}

// tostring(expr) as bytes, or "error: <message>". Empties the stack.
inline std::string LuaEval(lua_State* L, const std::string& expr) {
    std::string src = "return tostring(" + expr + ")";
    if (luaL_dostring(L, src.c_str()) != 0) {
        std::string e = std::string("error: ") + lua_tostring(L, -1);
        lua_settop(L, 0);
        return e;
    }
    size_t n = 0;
    const char* p = lua_tolstring(L, -1, &n);
    std::string s(p, n);
    lua_settop(L, 0);
    return s;
}

}  // namespace rztest
