// Registry mapping functions: object identities, handler ids and the argument check.
#include <gtest/gtest.h>

#include "LuaEngineFixture.h"
#include "script/tolua_references.h"

using namespace e2d;

namespace {

class FakeObject : public CCObject {};

class ToluaFixTest : public rztest::LuaEngineFixture {
protected:
    // Number of entries of a registry mapping table.
    int Entries(const char* key) {
        int n = 0;
        lua_getfield(L, LUA_REGISTRYINDEX, key);
        lua_pushnil(L);
        while (lua_next(L, -2)) {
            ++n;
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        return n;
    }
};

TEST_F(ToluaFixTest, PushRecordsTheFirstTypeOnce) {
    FakeObject obj;
    EXPECT_EQ(0, toluafix_push_ccobject(L, (int)obj.m_uID, &obj.m_nLuaID, &obj, "CCNode"));
    lua_setglobal(L, "a");
    EXPECT_EQ((int)obj.m_uID, obj.m_nLuaID);
    EXPECT_EQ(0, toluafix_push_ccobject(L, (int)obj.m_uID, &obj.m_nLuaID, &obj, "CCMenuItem"));
    lua_setglobal(L, "b");
    EXPECT_EQ("true", Eval("rawequal(a, b)"));
    EXPECT_EQ(1, Entries("toluafix_refid_ptr_mapping"));
    lua_getfield(L, LUA_REGISTRYINDEX, "toluafix_refid_type_mapping");
    lua_rawgeti(L, -1, obj.m_nLuaID);
    EXPECT_STREQ("CCNode", lua_tostring(L, -1));
    lua_settop(L, 0);

    // Removal kills the scripts' handle and drops the peer table; a second one finds nothing.
    Run("tolua.setpeer(a, {x = 1})");
    EXPECT_EQ(0, toluafix_remove_ccobject(L, obj.m_nLuaID));
    EXPECT_EQ("nil", Eval("tolua.getpeer(a)"));
    void** ppBox = nullptr;
    lua_getglobal(L, "a");
    ppBox = static_cast<void**>(lua_touserdata(L, -1));
    EXPECT_EQ(nullptr, *ppBox);
    lua_settop(L, 0);
    EXPECT_EQ(-2, toluafix_remove_ccobject(L, obj.m_nLuaID));
    EXPECT_EQ(-1, toluafix_remove_ccobject(L, 0));
    EXPECT_EQ(0, Entries("toluafix_refid_ptr_mapping"));
    EXPECT_EQ(0, Entries("toluafix_refid_type_mapping"));
    obj.m_nLuaID = 0;  // already forgotten; keep the destructor from asking again
}

TEST_F(ToluaFixTest, PushRefusesNullsAndUnknownTypes) {
    FakeObject obj;
    struct Case {
        int* pLuaID;
        void* ptr;
        const char* type;
    } cases[] = {{nullptr, &obj, "CCNode"}, {&obj.m_nLuaID, nullptr, "CCNode"}, {&obj.m_nLuaID, &obj, "NoSuchType"}};
    for (const Case& c : cases) {
        EXPECT_EQ(-1, toluafix_push_ccobject(L, (int)obj.m_uID, c.pLuaID, c.ptr, c.type));
        EXPECT_EQ(1, lua_gettop(L));
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_settop(L, 0);
    }
    EXPECT_EQ(0, obj.m_nLuaID);
}

TEST_F(ToluaFixTest, RemoveReportsWhatIsMissing) {
    FakeObject obj;
    toluafix_push_ccobject(L, (int)obj.m_uID, &obj.m_nLuaID, &obj, "CCNode");
    lua_settop(L, 0);
    // The bound value was collected and dropped from the run time's cache: -3.
    lua_getfield(L, LUA_REGISTRYINDEX, "CCNode");
    lua_getfield(L, -1, "tolua_ubox");
    if (!lua_istable(L, -1)) lua_getfield(L, LUA_REGISTRYINDEX, "tolua_ubox");
    ASSERT_TRUE(lua_istable(L, -1));
    lua_pushlightuserdata(L, &obj);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_settop(L, 0);
    EXPECT_EQ(-3, toluafix_remove_ccobject(L, obj.m_nLuaID));
    EXPECT_EQ(0, lua_gettop(L));

    // A pointer entry without its type: -1, with the message on standard output.
    FakeObject other;
    toluafix_push_ccobject(L, (int)other.m_uID, &other.m_nLuaID, &other, "CCNode");
    lua_settop(L, 0);
    lua_getfield(L, LUA_REGISTRYINDEX, "toluafix_refid_type_mapping");
    lua_pushnil(L);
    lua_rawseti(L, -2, other.m_nLuaID);
    lua_settop(L, 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, toluafix_remove_ccobject(L, other.m_nLuaID));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("remove CCObject with NULL type"));
    EXPECT_EQ(0, lua_gettop(L));
    obj.m_nLuaID = other.m_nLuaID = 0;
}

// An object's death makes its address forgotten by the run time's collection table and
// by the modules' record of what the scripts made, so an object built there later is
// neither collected nor deletable through them; other addresses stay recorded.
TEST_F(ToluaFixTest, RemovalForgetsTheAddressInTheCollectionAndOwnershipTables) {
    const char* const kTables[] = {"tolua_gc", "rz_tolua_owned"};
    FakeObject* pObject = new FakeObject();
    FakeObject other;
    for (const char* pszTable : kTables) {
        lua_newtable(L);
        for (void* ptr : {static_cast<void*>(pObject), static_cast<void*>(&other)}) {
            lua_pushlightuserdata(L, ptr);
            lua_pushboolean(L, 1);
            lua_rawset(L, -3);
        }
        lua_setfield(L, LUA_REGISTRYINDEX, pszTable);
    }
    toluafix_push_ccobject(L, (int)pObject->m_uID, &pObject->m_nLuaID, pObject, "CCNode");
    lua_settop(L, 0);
    delete pObject;  // its destructor has the engine forget it
    for (const char* pszTable : kTables) {
        EXPECT_EQ(1, Entries(pszTable)) << pszTable;
        lua_getfield(L, LUA_REGISTRYINDEX, pszTable);
        lua_pushlightuserdata(L, &other);
        lua_rawget(L, -2);
        EXPECT_TRUE(lua_toboolean(L, -1)) << pszTable;
        lua_settop(L, 0);
    }
}

// Clearing a key removes it when the table holds it and leaves the table alone when it
// does not, by a relative index, an absolute one or the registry's; the key is popped.
TEST_F(ToluaFixTest, ClearKeyRemovesOnlyAKeyTheTableHolds) {
    Run("t = {held = 1, other = 2}");
    for (const char* pszKey : {"held", "absent", "held"}) {
        lua_pushinteger(L, 7);  // a value below stays
        lua_getglobal(L, "t");
        lua_pushstring(L, pszKey);
        toluafix_clear_key(L, -2);
        EXPECT_EQ(2, lua_gettop(L)) << pszKey;
        lua_pushstring(L, pszKey);
        toluafix_clear_key(L, 2);
        EXPECT_EQ(2, lua_gettop(L)) << pszKey;
        EXPECT_EQ(7, lua_tointeger(L, 1));
        lua_settop(L, 0);
        EXPECT_EQ("nil 2", Eval("tostring(t.held) .. ' ' .. t.other")) << pszKey;
    }
    lua_pushinteger(L, 5);
    const int nRef = luaL_ref(L, LUA_REGISTRYINDEX);
    for (int i = 0; i < 2; ++i) {
        lua_pushinteger(L, nRef);
        toluafix_clear_key(L, LUA_REGISTRYINDEX);
        EXPECT_EQ(0, lua_gettop(L));
        lua_rawgeti(L, LUA_REGISTRYINDEX, nRef);
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_settop(L, 0);
    }
}

TEST_F(ToluaFixTest, HandlerIdsAreDistinctAndNeverReused) {
    Run("function f() return 1 end");
    lua_getglobal(L, "f");
    int nFirst = toluafix_store_function(L, -1, 0);
    int nSecond = toluafix_store_function(L, 1, 0);
    EXPECT_EQ(nFirst + 1, nSecond);
    EXPECT_EQ(1, lua_gettop(L));  // the function stays on the stack
    toluafix_remove_function(L, nFirst);
    toluafix_push_function(L, nFirst);
    EXPECT_TRUE(lua_isnil(L, -1));
    toluafix_push_function(L, nSecond);
    EXPECT_TRUE(lua_isfunction(L, -1));

    lua_pushinteger(L, 5);
    int nLast = toluafix_last_function_id();
    EXPECT_EQ(0, toluafix_store_function(L, -1, 0));
    EXPECT_EQ(nLast, toluafix_last_function_id());
    lua_settop(L, 0);
}

// Scripts and tools read the mapping tables by name through debug.getregistry: every
// record lands in the table under that name, and a removal clears it there.
TEST_F(ToluaFixTest, MappingTablesAreTheOnesReachedByName) {
    struct Holder : CCObject {
        int m_nPart = 0;
    } obj;
    EXPECT_EQ(0, toluafix_push_ccobject_part(L, (int)obj.m_uID, &obj.m_nLuaID, &obj, &obj.m_nPart, "CCNode"));
    lua_setglobal(L, "part");
    Run("function f() end");
    lua_getglobal(L, "f");
    const int nHandler = toluafix_store_function(L, -1, 0);
    lua_settop(L, 0);
    lua_pushinteger(L, obj.m_nLuaID);
    lua_setglobal(L, "id");
    lua_pushinteger(L, nHandler);
    lua_setglobal(L, "handler");
    Run("reg = debug.getregistry()");
    struct Case {
        const char* expr;
        const char* value;
    } cases[] = {{"type(reg.toluafix_refid_ptr_mapping[id])", "userdata"},
                 {"reg.toluafix_refid_type_mapping[id]", "CCObject"},
                 {"rawequal(reg.toluafix_refid_function_mapping[handler], f)", "true"},
                 {"next(reg.toluafix_refid_part_mapping[id]) == part", "true"}};
    for (const Case& c : cases) EXPECT_EQ(c.value, Eval(c.expr)) << c.expr;

    toluafix_remove_ccobject_parts(L, obj.m_nLuaID);
    EXPECT_EQ("nil", Eval("reg.toluafix_refid_part_mapping[id]"));
    toluafix_remove_function(L, nHandler);
    EXPECT_EQ("nil", Eval("reg.toluafix_refid_function_mapping[handler]"));
    // Only a part of it was pushed, no value of its own (-3): its records go all the same.
    EXPECT_EQ(-3, toluafix_remove_ccobject(L, obj.m_nLuaID));
    EXPECT_EQ("nil nil", Eval("tostring(reg.toluafix_refid_ptr_mapping[id]) .. ' ' .. "
                              "tostring(reg.toluafix_refid_type_mapping[id])"));
    obj.m_nLuaID = 0;
}

TEST_F(ToluaFixTest, CheckFunctionNamesWhatItWanted) {
    Run("function f() end");
    lua_getglobal(L, "f");
    lua_pushinteger(L, 1);
    tolua_Error err = {};
    EXPECT_TRUE(toluafix_check_function(L, 1, "LUA_FUNCTION", 0, &err));
    for (int lo : {2, 3, -1}) {
        tolua_Error e = {};
        EXPECT_FALSE(toluafix_check_function(L, lo, "LUA_FUNCTION", 0, &e)) << lo;
        EXPECT_STREQ("[not function]", e.type);
        EXPECT_EQ(lo, e.index);
        EXPECT_EQ(0, e.array);
    }
    lua_settop(L, 0);
}

}  // namespace

namespace {

// An object pushed before a reload and again after it: its destruction must still
// kill the new state's handle (the scripts would otherwise hold a dangling pointer).
TEST(ToluaFixReload, ObjectKnownToAnEarlierStateIsRecordedAgain) {
    CCScriptEngineManager* pManager = CCScriptEngineManager::sharedManager();
    FakeObject* pObj = new FakeObject();
    for (int nState = 0; nState < 2; ++nState) {
        pManager->setScriptEngine(CCLuaEngine::sharedEngine());
        lua_State* L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
        rztest::RegisterEngineTypes(L);
        EXPECT_EQ(0, toluafix_push_ccobject(L, (int)pObj->m_uID, &pObj->m_nLuaID, pObj, "CCNode"));
        lua_setglobal(L, "held");
        if (nState == 0) pManager->setScriptEngine(nullptr);  // reload
    }
    lua_State* L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    pObj->release();  // its destructor makes the current engine forget it
    lua_getglobal(L, "held");
    EXPECT_EQ(nullptr, *static_cast<void**>(lua_touserdata(L, -1)));
    lua_settop(L, 0);
    pManager->setScriptEngine(nullptr);
}

TEST_F(ToluaFixTest, CastRefusesTypeNamesNoModuleRegistered) {
    FakeObject obj;
    EXPECT_EQ(0, toluafix_push_ccobject(L, (int)obj.m_uID, &obj.m_nLuaID, &obj, "CCNode"));
    lua_setglobal(L, "a");
    for (const char* name : {"CCnode", "std::vector<CCPoint*>", ""}) {
        const std::string err = Eval(std::string("select(2, pcall(tolua.cast, a, '") + name + "'))");
        EXPECT_NE(std::string::npos, err.find(std::string("tolua.cast: '") + name + "' is no bound class")) << err;
    }
    EXPECT_EQ("true", Eval("rawequal(a, tolua.cast(a, 'CCObject'))"));
    EXPECT_EQ(0, toluafix_remove_ccobject(L, obj.m_nLuaID));
    obj.m_nLuaID = 0;
}

}  // namespace
