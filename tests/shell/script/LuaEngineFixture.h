// Test fixture: the shared Lua engine installed as the engine's script engine, the
// bound type names the engine pushes registered, and small helpers to run Lua.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include <lua.hpp>

#include <tolua++.h>
#include "LuaEval.h"

#include "base/CCAutoreleasePool.h"
#include "script/CCLuaEngine.h"
#include "script/tolua_fix.h"

namespace rztest {

// The type names the engine pushes objects under, as the bindings register them:
// classes derived from CCObject.
inline void RegisterEngineTypes(lua_State* L) {
    tolua_open(L);
    const char* const types[] = {"CCObject", "CCNode", "CCMenuItem", "CCTouch", "CCTableView", "CCTableViewCell"};
    for (const char* type : types) tolua_usertype(L, type);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "CCObject", "CCObject", "", nullptr);
    for (const char* type : types) {
        if (strcmp(type, "CCObject") != 0) tolua_cclass(L, type, type, "CCObject", nullptr);
    }
    tolua_endmodule(L);
}

class LuaEngineFixture : public testing::Test {
protected:
    void SetUp() override {
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(e2d::CCLuaEngine::sharedEngine());
        m_pEngine = e2d::CCLuaEngine::sharedEngine();
        m_pStack = m_pEngine->getLuaStack();
        L = m_pStack->getLuaState();
        RegisterEngineTypes(L);
    }
    void TearDown() override {
        e2d::CCPoolManager::sharedPoolManager()->pop();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    }

    void Run(const std::string& src) { LuaRun(L, src); }
    std::string Eval(const std::string& expr) { return LuaEval(L, expr); }
    // Stores the global function as a handler and returns its id.
    int Handler(const char* global) {
        lua_getglobal(L, global);
        int nId = toluafix_store_function(L, -1, 0);
        lua_settop(L, 0);
        return nId;
    }

    e2d::CCLuaEngine* m_pEngine = nullptr;
    e2d::CCLuaStack* m_pStack = nullptr;
    lua_State* L = nullptr;
};

}  // namespace rztest
