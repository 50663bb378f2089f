// Test helpers for the extended widgets: the layer scene fixture (stepped clock,
// offscreen view, recording script engine), touches handed straight to a node, and
// a fixture whose script engine is the real Lua engine with the binding modules.
#pragma once

#include <lua.hpp>

#include <string>

#include "../../engine/layers/LayerFixtures.h"
#include "BindingModules.h"
#include "input/CCTouch.h"
#include "script/CCLuaEngine.h"
#include "script/tolua_fix.h"

namespace rztest {

// Height of the fixtures' view, in points and pixels.
constexpr float kViewHeight = 64;

// A finger for direct calls of a node's touch operations, at a point in GL
// coordinates (the view's y runs down); autoreleased.
inline e2d::CCTouch* TouchAt(int id, float x, float y) {
    e2d::CCTouch* pTouch = new e2d::CCTouch();
    pTouch->setTouchInfo(id, x, kViewHeight - y);
    pTouch->autorelease();
    return pTouch;
}

// Moves a finger made by TouchAt to a new GL point.
inline void MoveTouch(e2d::CCTouch* pTouch, float x, float y) {
    pTouch->setTouchInfo(pTouch->getID(), x, kViewHeight - y);
}

// The scene fixture with the 2D projection, so that touches given in GL points come
// back as the same points.
class FlatSceneTest : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        if (IsSkipped()) return;
        m_pDirector->setProjection(e2d::kCCDirectorProjection2D);
    }
};

// The scene fixture with the shared Lua engine as script engine: its stack opens
// the binding modules and the table-view glue as the shell's does.
class LuaSceneTest : public FlatSceneTest {
protected:
    void SetUp() override {
        FlatSceneTest::SetUp();
        if (IsSkipped()) return;
        registerBindingModules();
        m_pLua = e2d::CCLuaEngine::sharedEngine();
        e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(m_pLua);
        m_pEngine = nullptr;
        L = m_pLua->getLuaStack()->getLuaState();
    }

    // Runs the chunk; a load or run error fails the test.
    void Exec(const std::string& strCode) {
        ASSERT_EQ(0, luaL_dostring(L, strCode.c_str())) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // Stores the Lua function the expression gives, as a binding stores a handler.
    int Handler(const std::string& strExpression) {
        EXPECT_EQ(0, luaL_dostring(L, ("return " + strExpression).c_str())) << lua_tostring(L, -1);
        int nHandler = toluafix_store_function(L, lua_gettop(L), 0);
        lua_settop(L, 0);
        return nHandler;
    }
    // The global's value as a number (0 when it is not one).
    double Number(const char* pszGlobal) {
        lua_getglobal(L, pszGlobal);
        double d = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return d;
    }
    std::string String(const char* pszGlobal) {
        lua_getglobal(L, pszGlobal);
        std::string s = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return s;
    }

    // Registers a class the binding modules do not (yet) register, with its base, so
    // that objects of it can be handed to Lua; a known class is left as it is.
    void EnsureClass(const char* pszName, const char* pszBase) {
        luaL_getmetatable(L, pszName);
        const bool bKnown = lua_istable(L, -1);
        lua_pop(L, 1);
        if (bKnown) return;
        tolua_usertype(L, pszName);
        tolua_module(L, nullptr, 0);
        tolua_beginmodule(L, nullptr);
        tolua_cclass(L, pszName, pszName, pszBase, nullptr);
        tolua_endmodule(L);
    }
    // The classes the table-view tests hand to Lua (the paging cell's is registered by
    // the widgets' bindings, which do not exist yet).
    void EnsureTableClasses() {
        EnsureClass("CCScrollView", "CCLayer");
        EnsureClass("CCTableView", "CCScrollView");
        EnsureClass("CCTableViewCell", "CCNode");
        EnsureClass("CCTableViewCellEx", "CCTableViewCell");
    }

    e2d::CCLuaEngine* m_pLua = nullptr;  // owned by the script engine manager
    lua_State* L = nullptr;
};

}  // namespace rztest
