// Helpers for the C++ drivers of Lua test suites. A suite is a Lua file run after
// the shared cases.lua and the harness.lua of its folder; it registers its cases in
// the global `cases` table as {name = ..., fn = ...} records.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include <lua.hpp>

namespace rztest {

// The folder `name` beside the running test executable.
inline std::string DirBesideExe(const std::string& name) {
    char szExe[4096] = {0};
    ssize_t n = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
    std::string strExe(szExe, n > 0 ? (size_t)n : 0);
    return strExe.substr(0, strExe.rfind('/')) + "/" + name;
}

// Runs the shared <dir>/common/cases.lua (copied there from tests/common/lua), then
// <dir>/harness.lua, then <dir>/<name>.lua; a Lua error fails the test. Empties the stack.
inline void RunLuaSuiteFile(lua_State* L, const std::string& dir, const std::string& name) {
    for (const std::string& strFile : {std::string("common/cases"), std::string("harness"), name}) {
        std::string strPath = dir + "/" + strFile + ".lua";
        ASSERT_EQ(0, luaL_dofile(L, strPath.c_str())) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
}

// Runs every registered case in order, each protected and with a traceback; a case
// that fails adds a failure naming it and the others still run. No case at all is a
// failure too. Expects and leaves an empty stack.
inline void RunLuaCases(lua_State* L) {
    lua_getglobal(L, "cases");
    ASSERT_TRUE(lua_istable(L, -1));
    int nCases = (int)lua_objlen(L, -1);
    EXPECT_GT(nCases, 0);
    for (int i = 1; i <= nCases; ++i) {
        lua_rawgeti(L, 1, i);
        lua_getfield(L, -1, "name");
        std::string strCase = lua_tostring(L, -1);
        lua_pop(L, 1);
        lua_getglobal(L, "debug");
        lua_getfield(L, -1, "traceback");
        lua_remove(L, -2);
        lua_getfield(L, -2, "fn");
        if (lua_pcall(L, 0, 0, -2) != 0) ADD_FAILURE() << strCase << ": " << lua_tostring(L, -1);
        lua_settop(L, 1);
    }
    lua_settop(L, 0);
}

}  // namespace rztest
