// The Lua stack: the state it builds, protected calls and their results, handler
// calls, result arrays and asserts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "LogMessages.h"
#include "LuaEngineFixture.h"
#include "TempDir.h"
#include "base/CCArray.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "script/CCLuaModuleLoader.h"
#include "script/LuaErrorReport.h"

using namespace e2d;

namespace {

class CCLuaStackTest : public rztest::LuaEngineFixture {};

TEST_F(CCLuaStackTest, InitBuildsTheStateInOrder) {
    // The silent print replaces the standard one and writes nothing.
    testing::internal::CaptureStdout();
    Run("print('loud', 1, nil)");
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("0", Eval("select('#', print('x'))"));
    // The three registry tables.
    for (const char* key :
         {"toluafix_refid_ptr_mapping", "toluafix_refid_type_mapping", "toluafix_refid_function_mapping"}) {
        lua_getfield(L, LUA_REGISTRYINDEX, key);
        EXPECT_TRUE(lua_istable(L, -1)) << key;
        lua_pop(L, 1);
    }
    // The engine's loader at position 2 of five.
    EXPECT_EQ("5", Eval("#package.loaders"));
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 2);
    EXPECT_EQ(&ccLuaModuleLoader, lua_tocfunction(L, -1));
    lua_settop(L, 0);
    EXPECT_EQ("table", Eval("type(string)"));
    // The engine's message handler holds registry slot 1, the first the registry's array
    // part keeps: every call reads it.
    lua_rawgeti(L, LUA_REGISTRYINDEX, 1);
    LuaPushEngineHandler(L);
    EXPECT_TRUE(lua_isfunction(L, -1));
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);
}

TEST_F(CCLuaStackTest, ExecuteFunctionCoercesTheResult) {
    struct Case {
        const char* body;
        int expected;
    } cases[] = {
        {"return '12'", 12}, {"return 12", 12}, {"return 3.7", 3},   {"return true", 1},
        {"return false", 0}, {"return {}", 0},  {"return nil", 0},   {"", 0},
        {"error('x')", 0},   {"error({})", 0},  {"return 'abc'", 0}, {"return 1, 2", 1},
    };
    for (const Case& c : cases) {
        lua_settop(L, 0);
        ASSERT_EQ(0, luaL_loadstring(L, c.body));
        EXPECT_EQ(c.expected, m_pStack->executeFunction(0)) << c.body;
        EXPECT_EQ(0, lua_gettop(L)) << c.body;
    }
}

TEST_F(CCLuaStackTest, ErrorsGoToTheTracebackGlobalAndLeaveTheStackBalanced) {
    Run("seen = {} function __G__TRACKBACK__(m) seen[#seen + 1] = type(m) == 'table' and 'table' or m return 'x' end");
    Run("function fails(a, b) error(a .. b, 0) end function failsWithTable() error({code = 1}) end");
    lua_pushinteger(L, 99);  // a value below the call must stay in place
    lua_getglobal(L, "fails");
    lua_pushstring(L, "a");
    lua_pushstring(L, "b");
    EXPECT_EQ(0, m_pStack->executeFunction(2));
    EXPECT_EQ(1, lua_gettop(L));
    EXPECT_EQ(99, lua_tointeger(L, 1));
    lua_getglobal(L, "failsWithTable");
    EXPECT_EQ(0, m_pStack->executeFunction(0));
    EXPECT_EQ(1, lua_gettop(L));
    EXPECT_EQ("ab", Eval("seen[1]"));
    EXPECT_EQ("table", Eval("seen[2]"));
    EXPECT_EQ(0, m_pStack->getCallDepth());
}

// Every call's error reaches the log with its traceback and the count, whether or not
// the scripts define __G__TRACKBACK__ (which is called as well, the report made once).
TEST_F(CCLuaStackTest, ErrorsAreLoggedWithTheirTracebackAndCounted) {
    Run("function fails(a) error('boom ' .. tostring(a)) end function failsWithTable() error({}) end");
    Run("function reads(t) return t:missing() end");
    const struct {
        const char* trackback;  // the scripts' handler, or null for none
        const char* seen;       // how many it saw
    } kHandlers[] = {{nullptr, "nil"}, {"function __G__TRACKBACK__(m) seen = (seen or 0) + 1 return 'x' end", "3"}};
    for (const auto& h : kHandlers) {
        Run(h.trackback ? h.trackback : "__G__TRACKBACK__ = nil");
        Run("seen = nil");
        testing::internal::CaptureStdout();
        rztest::LogCapture log;
        const unsigned uBefore = LuaErrorCount();
        // A handler, a function with its arguments, a handler with results to an array.
        const int nFails = Handler("fails"), nReads = Handler("reads");
        m_pStack->pushInt(7);
        EXPECT_EQ(0, m_pStack->executeFunctionByHandler(nFails, 1));
        lua_getglobal(L, "failsWithTable");
        EXPECT_EQ(0, m_pStack->executeFunction(0));
        CCArray* pArray = CCArray::create();
        m_pStack->pushInt(7);
        EXPECT_FALSE(m_pStack->executeFunctionReturnArray(nReads, 1, 1, pArray));
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        const std::vector<std::string> vecLogged = rztest::WholeMessages(log);
        ASSERT_EQ(3u, vecLogged.size()) << (h.trackback ? h.trackback : "none");
        EXPECT_NE(std::string::npos, vecLogged[0].find(": boom 7\nstack traceback:\n")) << vecLogged[0];
        EXPECT_EQ(0u, vecLogged[1].find("(error object is a table value)\nstack traceback:\n")) << vecLogged[1];
        EXPECT_NE(std::string::npos, vecLogged[2].find("attempt to index local 't'")) << vecLogged[2];
        EXPECT_EQ(uBefore + 3, LuaErrorCount());
        EXPECT_EQ(0, lua_gettop(L));
        EXPECT_EQ(h.seen, Eval("tostring(seen)")) << (h.trackback ? h.trackback : "none");
    }
}

TEST_F(CCLuaStackTest, MissingHandlerDropsItsArguments) {
    for (int nHandler : {0, 123456, -1}) {
        m_pStack->pushInt(1);
        m_pStack->pushString("two");
        EXPECT_EQ(0, m_pStack->executeFunctionByHandler(nHandler, 2));
        EXPECT_EQ(0, lua_gettop(L));
    }
    Run("function add(a, b) return a + b end");
    int nAdd = Handler("add");
    m_pStack->pushInt(3);
    m_pStack->pushInt(4);
    EXPECT_EQ(7, m_pStack->executeFunctionByHandler(nAdd, 2));
    EXPECT_EQ(0, lua_gettop(L));
}

// A handler call takes at most what the stack holds: a count beyond it passes what
// there is, a negative count passes nothing and leaves the stack alone.
TEST_F(CCLuaStackTest, HandlerCallTakesOnlyTheArgumentsTheStackHolds) {
    Run("function count(...) return select('#', ...) end");
    const int nCount = Handler("count");
    const struct {
        int held, claimed, passed, left;
    } kCases[] = {{2, 2, 2, 0}, {1, 3, 1, 0}, {0, 1, 0, 0}, {0, 40, 0, 0},
                  {2, -1, 0, 2}, {2, 0, 0, 2}, {12, 12, 12, 0}, {12, 10, 10, 2}};
    for (const auto& c : kCases) {
        lua_settop(L, 0);
        for (int i = 0; i < c.held; ++i) m_pStack->pushInt(i);
        EXPECT_EQ(c.passed, m_pStack->executeFunctionByHandler(nCount, c.claimed)) << c.held << " " << c.claimed;
        EXPECT_EQ(c.left, lua_gettop(L)) << c.held << " " << c.claimed;
        EXPECT_EQ(0, m_pStack->getCallDepth());
    }
    lua_settop(L, 0);
}

// The scripts' __G__TRACKBACK__ is the one defined when the error is raised: replaced
// or removed between calls, or inside the failing call itself, the next error goes to
// the new one, or only to the log once it is gone.
TEST_F(CCLuaStackTest, TrackbackReplacedOrRemovedIsTheOneCalledNext) {
    Run("seen = {} function fails(m) error(m, 0) end");
    Run("function replacesThenFails(m) function __G__TRACKBACK__(e) seen.inside = e end error(m, 0) end");
    const int nFails = Handler("fails"), nReplaces = Handler("replacesThenFails");
    const struct {
        const char* setup;  // run before the call
        int handler;
        const char* message;
        const char* check;     // an expression over seen, after the call
        const char* expected;
    } kSteps[] = {
        {"function __G__TRACKBACK__(e) seen.first = e end", nFails, "one", "seen.first", "one"},
        {"function __G__TRACKBACK__(e) seen.second = e end", nFails, "two", "seen.first .. seen.second", "onetwo"},
        {"__G__TRACKBACK__ = nil", nFails, "three", "tostring(seen.third)", "nil"},
        {"__G__TRACKBACK__ = 42", nFails, "four", "seen.first .. seen.second", "onetwo"},
        {"rawset(_G, '__G__TRACKBACK__', function(e) seen.raw = e end)", nFails, "five", "seen.raw", "five"},
        {"__G__TRACKBACK__ = nil", nReplaces, "six", "seen.inside", "six"},
        {"", nFails, "seven", "seen.inside", "seven"},
    };
    for (const auto& step : kSteps) {
        Run(step.setup);
        rztest::LogCapture log;
        const unsigned uBefore = LuaErrorCount();
        m_pStack->pushString(step.message);
        EXPECT_EQ(0, m_pStack->executeFunctionByHandler(step.handler, 1)) << step.message;
        EXPECT_EQ(step.expected, Eval(step.check)) << step.message;
        const std::vector<std::string> vecLogged = rztest::WholeMessages(log);
        ASSERT_EQ(1u, vecLogged.size()) << step.message;
        EXPECT_EQ(0u, vecLogged[0].find(std::string(step.message) + "\nstack traceback:\n")) << vecLogged[0];
        EXPECT_EQ(uBefore + 1, LuaErrorCount());
        EXPECT_EQ(0, lua_gettop(L));
    }
    Run("__G__TRACKBACK__ = nil");
}

// A handler may raise an engine event that calls another handler: the inner call's
// result or error stays its own, and the outer call goes on with its frame intact.
TEST_F(CCLuaStackTest, HandlerCallsNestInsideHandlers) {
    lua_register(L, "callHandler", [](lua_State* LS) -> int {
        const int nId = static_cast<int>(luaL_checkinteger(LS, 1));
        CCLuaStack* pStack = CCLuaEngine::sharedEngine()->getLuaStack();
        pStack->pushInt(static_cast<int>(luaL_checkinteger(LS, 2)));
        const int nDepth = pStack->getCallDepth();
        lua_pushinteger(LS, pStack->executeFunctionByHandler(nId, 1));
        lua_pushinteger(LS, nDepth);
        return 2;
    });
    Run("function twice(x) return x * 2 end function boom(x) error('inner ' .. x, 0) end");
    Run("function outer(id, keep) local r, depth = callHandler(id, 5) return r * 100 + depth * 10 + keep end");
    Run("function deeper(x) return callHandler(twiceId, x) + 3 end");
    const int nOuter = Handler("outer"), nTwice = Handler("twice"), nBoom = Handler("boom");
    const int nDeeper = Handler("deeper");
    Run("twiceId = " + std::to_string(nTwice));
    Run("seen = nil function __G__TRACKBACK__(e) seen = e end");
    const struct {
        int inner;
        int expected;       // inner result * 100 + depth seen inside * 10 + the kept argument
        const char* error;  // what the inner call reported, or null
    } kCases[] = {{nTwice, 1017, nullptr}, {nBoom, 17, "inner 5"}, {nDeeper, 1317, nullptr}, {123456, 17, nullptr}};
    for (const auto& c : kCases) {
        rztest::LogCapture log;
        Run("seen = nil");
        m_pStack->pushInt(c.inner);
        m_pStack->pushInt(7);
        EXPECT_EQ(c.expected, m_pStack->executeFunctionByHandler(nOuter, 2)) << c.inner;
        EXPECT_EQ(c.error ? c.error : "nil", Eval("tostring(seen)")) << c.inner;
        EXPECT_EQ(c.error ? 1u : 0u, rztest::WholeMessages(log).size()) << c.inner;
        EXPECT_EQ(0, lua_gettop(L));
        EXPECT_EQ(0, m_pStack->getCallDepth());
    }
    Run("__G__TRACKBACK__ = nil");
}

// A removed handler is never called again, through any path, while the other ids of
// the same function still are; the registry entries its removal leaves alone stay.
TEST_F(CCLuaStackTest, RemovedHandlerIsNeverCalledAgain) {
    Run("calls = 0 function f(n) calls = calls + 1 return n end");
    const int nFirst = Handler("f");
    const int nSecond = m_pEngine->reallocateScriptHandler(nFirst);
    lua_pushinteger(L, 77);
    const int nRef = luaL_ref(L, LUA_REGISTRYINDEX);
    m_pStack->pushInt(5);
    EXPECT_EQ(5, m_pStack->executeFunctionByHandler(nFirst, 1));
    rztest::LogCapture log;
    m_pStack->removeScriptHandler(nFirst);
    m_pStack->removeScriptHandler(0);
    m_pStack->removeScriptHandler(-nRef);
    for (int nId : {nFirst, 0, -nRef}) {
        m_pStack->pushInt(6);
        EXPECT_EQ(0, m_pStack->executeFunctionByHandler(nId, 1)) << nId;
        EXPECT_EQ(0, lua_gettop(L));
        EXPECT_FALSE(m_pStack->pushFunctionByHandler(nId)) << nId;
        CCArray* pArray = CCArray::create();
        EXPECT_TRUE(m_pStack->executeFunctionReturnArray(nId, 0, 1, pArray)) << nId;
        EXPECT_EQ(0u, pArray->count());
    }
    EXPECT_EQ("1", Eval("calls"));
    m_pStack->pushInt(8);
    EXPECT_EQ(8, m_pStack->executeFunctionByHandler(nSecond, 1));
    lua_rawgeti(L, LUA_REGISTRYINDEX, nRef);
    EXPECT_EQ(77, lua_tointeger(L, -1));
    lua_settop(L, 0);
    luaL_unref(L, LUA_REGISTRYINDEX, nRef);
    EXPECT_TRUE(rztest::WholeMessages(log).empty());
}

TEST_F(CCLuaStackTest, ReturnArrayTakesResultsLastFirst) {
    Run("function two() return 10, 'a' end function mixed() return true, nil, 'z' end");
    CCArray* pArray = CCArray::create();
    EXPECT_TRUE(m_pStack->executeFunctionReturnArray(Handler("two"), 0, 2, pArray));
    ASSERT_EQ(2u, pArray->count());
    EXPECT_STREQ("a", dynamic_cast<CCString*>(pArray->objectAtIndex(0))->getCString());
    EXPECT_EQ(10.0, dynamic_cast<CCDouble*>(pArray->objectAtIndex(1))->getValue());
    EXPECT_EQ(0, lua_gettop(L));

    // A nil result adds nothing: the array has no null holes.
    CCArray* pMixed = CCArray::create();
    EXPECT_TRUE(m_pStack->executeFunctionReturnArray(Handler("mixed"), 0, 3, pMixed));
    ASSERT_EQ(2u, pMixed->count());
    EXPECT_STREQ("z", dynamic_cast<CCString*>(pMixed->objectAtIndex(0))->getCString());
    EXPECT_TRUE(dynamic_cast<CCBool*>(pMixed->objectAtIndex(1))->getValue());

    // Userdata other than a bound engine object (a file handle, a proxy, a bound value
    // of a type outside the engine's classes) add nothing; a bound object adds itself.
    CCObject* pObject = new CCObject();
    pObject->autorelease();
    m_pStack->pushCCObject(pObject, "CCNode");
    lua_setglobal(L, "node");
    tolua_usertype(L, "Plain");
    static double s_value = 1.5;
    tolua_pushusertype(L, &s_value, "Plain");
    lua_setglobal(L, "plain");
    Run("function objects() return node, io.stdout, newproxy(true), plain end");
    CCArray* pObjects = CCArray::create();
    EXPECT_TRUE(m_pStack->executeFunctionReturnArray(Handler("objects"), 0, 4, pObjects));
    ASSERT_EQ(1u, pObjects->count());
    EXPECT_EQ(pObject, pObjects->objectAtIndex(0));
}

TEST_F(CCLuaStackTest, ReturnArrayFailures) {
    Run("function fails() error('x') end function one() return 1 end");
    CCArray* pArray = CCArray::create();
    EXPECT_FALSE(m_pStack->executeFunctionReturnArray(Handler("one"), 0, 1, nullptr));
    EXPECT_TRUE(m_pStack->executeFunctionReturnArray(987654, 0, 1, pArray));  // no handler: unchanged
    EXPECT_FALSE(m_pStack->executeFunctionReturnArray(Handler("fails"), 0, 1, pArray));
    EXPECT_FALSE(m_pStack->executeFunctionReturnArray(Handler("one"), 0, 0, pArray));
    EXPECT_EQ(0u, pArray->count());
    m_pStack->clean();
}

TEST_F(CCLuaStackTest, HandleAssertOnlyInsideACall) {
    EXPECT_FALSE(m_pEngine->handleAssert("outside"));
    Run("function __G__TRACKBACK__(m) lastError = m end");
    Run("function asserts() after = false assertNow() after = true end");
    lua_register(L, "assertNow", [](lua_State*) -> int {
        CCLuaEngine::sharedEngine()->getLuaStack()->handleAssert(nullptr);
        return 0;
    });
    EXPECT_EQ(0, m_pStack->executeFunctionByHandler(Handler("asserts"), 0));
    EXPECT_EQ("ASSERT FAILED ON LUA EXECUTE: unknown", Eval("lastError"));
    EXPECT_EQ("false", Eval("after"));
    EXPECT_EQ(0, m_pStack->getCallDepth());
}

TEST_F(CCLuaStackTest, SearchPathAndLoaders) {
    Run("package.path = 'x'");
    m_pEngine->addSearchPath("a");
    EXPECT_EQ("x;a/?.lua", Eval("package.path"));

    Run("order = {} for i, f in ipairs(package.loaders) do order[f] = i end");
    lua_CFunction loader = [](lua_State* L) -> int {
        lua_pushstring(L, "mine");
        return 1;
    };
    m_pEngine->addLuaLoader(loader);
    m_pEngine->addLuaLoader(nullptr);
    EXPECT_EQ("6", Eval("#package.loaders"));
    EXPECT_EQ("true", Eval("order[package.loaders[1]] == 1 and order[package.loaders[3]] == 2 and "
                           "order[package.loaders[4]] == 3 and order[package.loaders[6]] == 5"));
}

TEST_F(CCLuaStackTest, StringsFilesAndGlobals) {
    EXPECT_EQ(5, m_pEngine->executeString("return 2 + 3"));
    EXPECT_EQ(0, m_pEngine->executeString("this is not lua"));
    EXPECT_EQ(0, lua_gettop(L));
    Run("function seven() return 7 end notAFunction = 3");
    EXPECT_EQ(7, m_pEngine->executeGlobalFunction("seven"));
    EXPECT_EQ(0, m_pEngine->executeGlobalFunction("notAFunction"));
    EXPECT_EQ(0, m_pEngine->executeGlobalFunction("undefined"));

    rztest::TempDir dir;
    struct Case {
        const char* src;
        int expected;
    } cases[] = {{"ranFile = true return 1, 2", 0}, {"syntax error here", 1}, {"error('at run time')", 1}};
    for (const Case& c : cases) {
        std::string strFile = dir.write("s.lua", c.src);
        EXPECT_EQ(c.expected, m_pEngine->executeScriptFile(strFile.c_str())) << c.src;
        EXPECT_EQ(0, lua_gettop(L));
    }
    EXPECT_EQ(1, m_pEngine->executeScriptFile((dir / "missing.lua").c_str()));
    EXPECT_EQ("true", Eval("ranFile"));
}

TEST_F(CCLuaStackTest, ReallocateGivesTheSameFunctionANewId) {
    Run("function f() return 42 end");
    int nFirst = Handler("f");
    int nSecond = m_pEngine->reallocateScriptHandler(nFirst);
    EXPECT_GT(nSecond, nFirst);
    m_pEngine->removeScriptHandler(nFirst);
    EXPECT_EQ(42, m_pStack->executeFunctionByHandler(nSecond, 0));
    EXPECT_EQ(-1, m_pEngine->reallocateScriptHandler(nFirst));
    EXPECT_EQ(0, lua_gettop(L));
}

// Reallocating leaves the stack as it found it, called on the stack itself or through
// the engine, whether the handler has a function or not: what lies below stays in place.
TEST_F(CCLuaStackTest, ReallocateLeavesTheStackBalanced) {
    Run("function f() return 42 end");
    const int nLive = Handler("f"), nRemoved = Handler("f");
    m_pStack->removeScriptHandler(nRemoved);
    const struct {
        int handler;
        bool reallocated;
    } kCases[] = {{nLive, true}, {nRemoved, false}, {0, false}, {-3, false}, {987654, false}};
    for (const bool bThroughEngine : {false, true}) {
        for (const auto& c : kCases) {
            lua_settop(L, 0);
            lua_pushinteger(L, 11);
            lua_pushstring(L, "below");
            const int nBefore = lua_gettop(L);
            const int nId = bThroughEngine ? m_pEngine->reallocateScriptHandler(c.handler)
                                           : m_pStack->reallocateScriptHandler(c.handler);
            EXPECT_EQ(nBefore, lua_gettop(L)) << c.handler << " " << bThroughEngine;
            EXPECT_EQ(11, lua_tointeger(L, 1)) << c.handler;
            EXPECT_STREQ("below", lua_tostring(L, 2)) << c.handler;
            if (!c.reallocated) {
                EXPECT_EQ(-1, nId) << c.handler;
                continue;
            }
            EXPECT_GT(nId, nLive);
            EXPECT_EQ(42, m_pStack->executeFunctionByHandler(nId, 0)) << nId;
            EXPECT_EQ(nBefore, lua_gettop(L)) << nId;
            m_pStack->removeScriptHandler(nId);
        }
    }
    lua_settop(L, 0);
}

// An interned text is pushed as what its address reads at the push: a literal again and
// again, a buffer written over with its new text, a registry slot a script wrote over
// repaired, and addresses beyond those kept pushed plainly.
TEST_F(CCLuaStackTest, InternedStringsReadAsTheirTextAtEveryPush) {
    // The registry's integer slot holding the string on top, 0 when none does.
    auto slotOf = [this]() {
        int nSlot = 0;
        lua_pushnil(L);
        while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
            if (lua_type(L, -2) == LUA_TNUMBER && lua_rawequal(L, -1, -3)) nSlot = (int)lua_tointeger(L, -2);
            lua_pop(L, 1);
        }
        return nSlot;
    };
    char szBuffer[16] = "first";
    m_pStack->pushInternedString("literal");
    m_pStack->pushInternedString(szBuffer);
    std::snprintf(szBuffer, sizeof szBuffer, "%s", "second");
    m_pStack->pushInternedString(szBuffer);
    m_pStack->pushInternedString("literal");
    ASSERT_EQ(4, lua_gettop(L));
    EXPECT_STREQ("literal", lua_tostring(L, 1));
    EXPECT_STREQ("first", lua_tostring(L, 2));
    EXPECT_STREQ("second", lua_tostring(L, 3));
    EXPECT_STREQ("literal", lua_tostring(L, 4));
    // A script writes over the literal's slot: the next push makes the string again.
    const int nSlot = slotOf();
    ASSERT_GT(nSlot, 0);
    lua_settop(L, 0);
    Run("debug.getregistry()[" + std::to_string(nSlot) + "] = 42");
    m_pStack->pushInternedString("literal");
    m_pStack->pushInternedString("literal");
    EXPECT_STREQ("literal", lua_tostring(L, 1));
    EXPECT_STREQ("literal", lua_tostring(L, 2));
    lua_settop(L, 0);
    // Past the addresses kept, each text is still its own.
    std::vector<std::string> vecTexts;
    for (int i = 0; i < 40; ++i) vecTexts.push_back("text " + std::to_string(i));
    for (int nRound = 0; nRound < 2; ++nRound) {
        for (const std::string& strText : vecTexts) {
            m_pStack->pushInternedString(strText.c_str());
            EXPECT_EQ(strText, lua_tostring(L, -1));
            EXPECT_EQ(1, lua_gettop(L));
            lua_settop(L, 0);
        }
    }
}

TEST_F(CCLuaStackTest, PushesNestedValues) {
    CCLuaValueArray array = {CCLuaStackValue::intValue(1), CCLuaStackValue::stringValue("two"),
                             CCLuaStackValue::booleanValue(true)};
    CCLuaValueDict dict = {{"list", CCLuaStackValue::arrayValue(array)}, {"half", CCLuaStackValue::floatValue(0.5f)}};
    CCLuaStackValue value = CCLuaStackValue::dictValue(dict);
    CCLuaStackValue copy = value;
    m_pStack->pushLuaValue(copy);
    lua_setglobal(L, "v");
    EXPECT_EQ("1 two true 0.5 3", Eval("v.list[1] .. ' ' .. v.list[2] .. ' ' .. tostring(v.list[3]) .. ' ' .. "
                                       "v.half .. ' ' .. #v.list"));
}

TEST(CCLuaStackReload, StaleHandlerIsRefusedWithOneLogLine) {
    CCScriptEngineManager* pManager = CCScriptEngineManager::sharedManager();
    pManager->setScriptEngine(CCLuaEngine::sharedEngine());
    lua_State* L = CCLuaEngine::sharedEngine()->getLuaStack()->getLuaState();
    luaL_dostring(L, "return function() return 5 end");
    int nOld = toluafix_store_function(L, -1, 0);
    lua_settop(L, 0);
    EXPECT_EQ(5, CCLuaEngine::sharedEngine()->executeSchedule(nOld, 0.f));

    pManager->setScriptEngine(nullptr);  // reload: the state closes
    pManager->setScriptEngine(CCLuaEngine::sharedEngine());
    rztest::LogCapture log;
    EXPECT_EQ(0, CCLuaEngine::sharedEngine()->executeSchedule(nOld, 0.f));
    EXPECT_EQ(0, CCLuaEngine::sharedEngine()->executeSchedule(nOld, 0.f));
    auto messages = log.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("earlier Lua state"));
    pManager->setScriptEngine(nullptr);
}

int openA(lua_State* L) { return luaL_dostring(L, "opened = (opened or '') .. 'a'"); }
int openB(lua_State* L) { return luaL_dostring(L, "opened = (opened or '') .. 'b'"); }

TEST_F(CCLuaStackTest, EachNewStateRunsTheModuleOpenersInOrder) {
    const std::vector<ccLuaModuleOpener> saved = CCLuaStack::getModuleOpeners();
    struct Case {
        std::vector<ccLuaModuleOpener> openers;
        const char* opened;
    } cases[] = {
        {{}, "nil"},
        {{openA, openB}, "ab"},
        {{openB, nullptr, openA}, "ba"},
    };
    for (const Case& c : cases) {
        CCLuaStack::setModuleOpeners(c.openers);
        lua_State* pState = CCLuaStack::create()->getLuaState();
        EXPECT_EQ(c.opened, rztest::LuaEval(pState, "tostring(opened)"));
        // The binding run time is open whatever the list holds.
        lua_getfield(pState, LUA_REGISTRYINDEX, "tolua_opened");
        EXPECT_TRUE(lua_toboolean(pState, -1)) << c.opened;
        EXPECT_EQ(1, lua_gettop(pState)) << "openers leave nothing on the stack";
    }
    CCLuaStack::setModuleOpeners(saved);
}

}  // namespace
