// Test fixture: a fresh Lua state with the standard libraries and the project's
// xml, base64 and struct modules, and helpers that run Lua and read results.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "LuaEval.h"

#include "lua/LuaModules.h"

namespace rztest {

class LuaStateFixture : public testing::Test {
protected:
    void SetUp() override {
        L = luaL_newstate();
        luaL_openlibs(L);
        for (lua_CFunction fn : {luaopen_xml, luaopen_base64, luaopen_struct}) {
            lua_pushcfunction(L, fn);
            lua_call(L, 0, 0);
        }
    }
    void TearDown() override { lua_close(L); }

    void Run(const std::string& src) { LuaRun(L, src); }
    std::string Eval(const std::string& expr) { return LuaEval(L, expr); }
    // Sets a global string holding arbitrary bytes.
    void SetBytes(const char* name, const std::string& bytes) {
        lua_pushlstring(L, bytes.data(), bytes.size());
        lua_setglobal(L, name);
    }

    lua_State* L = nullptr;
};

}  // namespace rztest
