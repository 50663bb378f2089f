// The Lua host: the state it prepares, the protected call and its log lines, the
// traceback hook, every script entry point, start-up, and release with a fresh state.
#include <functional>

#include "LuaHostFixture.h"
#include "VxEvtArgs.h"
#include "lua/LuaPackageSearcher.h"
#include "script/CCLuaEngine.h"

namespace {

// Each test calls StartHost itself, with the script files it needs, before it touches L.
class CVxLuaTest : public rztest::LuaHostFixture {};

TEST_F(CVxLuaTest, InitPreparesTheState) {
    StartHost({});
    // The thirteen templates in this exact order. The package searcher tests expect the same order
    // in their missing-module message.
    EXPECT_EQ(
        "script/?.lua;script/UI/?.lua;script/Logic/?.lua;script/Net/?.lua;script/Module/?/init.lua;"
        "script/Module/?.lua;script/common/?.lua;script/Stage/?.lua;script/base/?.lua;"
        "script/base/?/init.lua;script/base/UI/?.lua;script/base/dependencies/?.lua;"
        "script/base/dependencies/?/init.lua;",
        Eval("package.path"));
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    // Slot 2 of package.loaders, where Lua 5.1 keeps its Lua-file searcher, must hold the host's
    // LuaPackageSearcher, and the list keeps four entries.
    lua_rawgeti(L, -1, 2);
    EXPECT_EQ(&LuaPackageSearcher, lua_tocfunction(L, -1));
    lua_settop(L, 0);
    EXPECT_EQ("4", Eval("#package.loaders"));
    // The modules, and the Debian ones through their C openers.
    EXPECT_EQ("table table table table table table table table function function",
              Eval("table.concat({type(base64), type(bit), type(cjson), type(xml), type(lpeg), type(mime), "
                   "type(socket), type(struct), type(fenv.getfenv), type(fenv.setfenv)}, ' ')"));
    // Each module is exercised, not just found. 0xfff & 0xff gives 255, cjson encodes the array as
    // [1,2], and the lpeg pattern captures the leading digits 12 of "12ab".
    EXPECT_EQ("255 [1,2] 12", Eval("bit.band(0xfff, 0xff) .. ' ' .. cjson.encode({1, 2}) .. ' ' .. "
                                   "lpeg.match(lpeg.C(lpeg.R('09')^1), '12ab')"));
    EXPECT_EQ("true", Eval("type(socket.gettime()) == 'number' and mime.b64('ab') == 'YWI='"));
    // The registry table of function references. The callable tests count its entries to check
    // that references are dropped.
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_refid_func_mapping");
    EXPECT_TRUE(lua_istable(L, -1));
    lua_settop(L, 0);
}

TEST_F(CVxLuaTest, SafeCallLogsErrorsWithATracebackAndBalancesTheStack) {
    StartHost({});
    // longError raises a 2000-character string with level 0, so the message gets no position
    // prefix. tableError raises a value that is not a string, and fine doubles its argument.
    Run("function longError() error(string.rep('x', 2000), 0) end function tableError() error({1}) end "
        "function fine(a) return a * 2 end");
    // Case by case: the 2000-character message is logged cut to 1023 characters, a table error is
    // reported by a fixed text, a missing global fails at the call itself, and fine returns 21 * 2
    // = 42 with nothing logged.
    struct Case {
        const char* global;
        std::string logged;  // prefix of the one log line; empty when nothing is logged
        size_t length;       // exact length of the line, 0 to skip
    } cases[] = {
        {"longError", std::string(1023, 'x'), 1023},
        {"tableError", "(error object is a table value)", 0},
        {"undefinedGlobal", "attempt to call a nil value", 0},
        {"fine", "", 0},
    };
    for (const Case& c : cases) {
        rztest::LogCapture log;
        // With 5 under the function, success leaves 5 plus one result (top 2). Failure leaves only
        // 5 (top 1), which shows that SafeCall pops the error message once it has logged it.
        lua_pushinteger(L, 5);  // below the call: must stay
        lua_getglobal(L, c.global);
        lua_pushinteger(L, 21);
        int nStatus = CVxLua::SafeCall(L, 1, 1);
        auto lines = rztest::WholeMessages(log);
        if (c.logged.empty()) {
            EXPECT_EQ(0, nStatus);
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(42, lua_tointeger(L, -1));
            EXPECT_EQ(2, lua_gettop(L));
        } else {
            EXPECT_NE(0, nStatus) << c.global;
            ASSERT_EQ(1u, lines.size()) << c.global;
            // find must return 0, that is, the logged line begins with the expected text.
            EXPECT_EQ(0u, lines[0].find(c.logged)) << lines[0];
            if (c.length) {
                EXPECT_EQ(c.length, lines[0].size());
            }
            EXPECT_EQ(1, lua_gettop(L)) << c.global;
        }
        lua_settop(L, 0);
    }
    // The traceback follows the message.
    rztest::LogCapture log;
    // A nested error checks that the log holds a traceback after the message. The lines are joined
    // because the text may be split across several of them.
    Run("function inner() error('deep') end function outer() inner() end");
    lua_getglobal(L, "outer");
    CVxLua::SafeCall(L, 0, 0);
    std::string strAll;
    for (const auto& line : log.Lines()) strAll += line + "\n";
    EXPECT_NE(std::string::npos, strAll.find("deep")) << strAll;
    EXPECT_NE(std::string::npos, strAll.find("stack traceback:")) << strAll;
}

TEST_F(CVxLuaTest, CallTrackbackUsesTheScriptsHandler) {
    StartHost({});
    CVxLua& host = SINGLETON(CVxLua);
    // The pushed integer is a marker: after each call the top must still be 1, so CallTrackback
    // leaves the stack as it found it.
    lua_pushinteger(L, 1);
    // With no __G__TRACKBACK__ defined, the message comes back unchanged.
    EXPECT_EQ("engine text", host.CallTrackback("engine text"));
    struct Case {
        const char* handler;
        const char* result;
    } cases[] = {{"function(m) return 'seen: ' .. m end", "seen: msg"},
                 {"function(m) return {} end", ""},
                 {"function(m) error('in handler') end", "msg"},
                 {"42", "msg"}};
    for (const Case& c : cases) {
        Run(std::string("__G__TRACKBACK__ = ") + c.handler);
        lua_pushinteger(L, 1);
        EXPECT_EQ(c.result, host.CallTrackback("msg")) << c.handler;
        EXPECT_EQ(1, lua_gettop(L));
        lua_settop(L, 0);
    }
}

TEST_F(CVxLuaTest, EntryPointsPassTheirArguments) {
    StartHost({});
    // An __index on _G answers every missing global with a recorder. The recorder stores the name
    // and its stringified arguments in last, so each entry point's name and arguments can be
    // checked without defining it.
    Run("last = nil setmetatable(_G, {__index = function(t, name)\n"
        "  return function(...) local a = {name}\n"
        "    for i = 1, select('#', ...) do a[#a + 1] = tostring((select(i, ...))) end\n"
        "  last = table.concat(a, ' ') end end})");
    CVxLua& h = SINGLETON(CVxLua);
    // "a\0b" reaches OnServerLst as a C string, so only "a" arrives. The null argument of
    // SetWeixinShareRst arrives as an empty string, not as nil.
    struct Case {
        std::function<bool()> call;
        const char* expected;
    } cases[] = {
        {[&] { return h.OnSysStartup(); }, "OnSysStartup"},
        {[&] { return h.OnProcess(); }, "OnProcess"},
        {[&] { return h.CheckOperate(); }, "CheckOperate"},
        {[&] { return h.OnMemoryLow(2); }, "OnMemoryLow 2"},
        {[&] { return h.OnSwitchConsole(); }, "OnSwitchConsole"},
        {[&] { return h.ChangeGameViewSize(640, 960); }, "ChangeGameViewSize 640 960"},
        {[&] { return h.OnNetworkStatusChanged(1, 0); }, "OnNetworkStatusChanged 1 0"},
        {[&] { return h.SetSdkFuncStatus("share", 1); }, "SetSdkFuncStatus share 1"},
        {[&] { return h.OnAvaliableStorageSize(1024); }, "OnAvaliableStorageSize 1024"},
        {[&] { return h.OnLogin(3, "{\"uid\":1}"); }, "OnLogin 3 {\"uid\":1}"},
        {[&] { return h.OnLogout(); }, "OnLogout"},
        {[&] { return h.OnKeyboardInput(216); }, "OnKeyboardInput 216"},
        {[&] { return h.OnPackageUpdateFinish(); }, "OnPackageUpdateFinish"},
        {[&] { return h.OnDeviceToken(0, "tok"); }, "OnDeviceToken 0 tok"},
        {[&] { return h.StartIndicatorView(); }, "StartIndicatorView"},
        {[&] { return h.StopIndicatorView(); }, "StopIndicatorView"},
        {[&] { return h.OnServerLst("a\0b"); }, "OnServerLst a"},
        {[&] { return h.OnEnterBackground(); }, "OnEnterBackground"},
        {[&] { return h.OnEnterForeground(); }, "OnEnterForeground"},
        {[&] { return h.CloseCallboard(); }, "CloseCallboard"},
        {[&] { return h.Transmit(1, 2, "x"); }, "Transmit 1 2 x"},
        {[&] { return h.SetFBShareRst("fb"); }, "SetFBShareRst fb"},
        {[&] { return h.SetWeixinShareRst(nullptr); }, "SetWeixinShareRst "},
        {[&] { return h.OnSysShutdown(); }, "OnSysShutdown"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.call()) << c.expected;
        // Each entry point returns true, records its call in last and leaves the stack empty.
        EXPECT_EQ(c.expected, Eval("last"));
        EXPECT_EQ(0, lua_gettop(L));
    }
    VxOpteEvtArgs args;
    // OnOpteEvent returns an int rather than a bool, and gives 1 with the recorder in place.
    EXPECT_EQ(1, h.OnOpteEvent(args));

    // Scripts that fail in every entry point are logged and survived.
    Run("setmetatable(_G, {__index = function(t, name) return function() error(name .. ' failed') end end})");
    rztest::LogCapture log;
    for (const Case& c : cases) EXPECT_FALSE(c.call()) << c.expected;
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), rztest::WholeMessages(log).size());
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(CVxLuaTest, StrictGlobalsDoNotAbortTheHostOrTheEngine) {
    StartHost({});
    // Strict mode: reading an undefined global raises an error.
    Run("setmetatable(_G, {__index = function(t, k) error('undefined global ' .. k, 2) end})");
    rztest::LogCapture log;
    // Looking up OnSwitchConsole raises inside __index, yet the entry point returns false with one
    // logged message and the error goes no further.
    EXPECT_FALSE(SINGLETON(CVxLua).OnSwitchConsole());
    EXPECT_EQ(1u, rztest::WholeMessages(log).size());
    // The lookup of the traceback handler hits the raising __index too, and the text comes back
    // unchanged.
    EXPECT_EQ("text", SINGLETON(CVxLua).CallTrackback("text"));
    e2d::CCLuaEngine* pEngine = e2d::CCLuaEngine::sharedEngine();
    // CCLuaEngine calls survive the strict globals as well: a missing global function gives 0 and
    // parseConfig gives false, while executeString still returns the chunk's value, 3.
    EXPECT_EQ(0, pEngine->executeGlobalFunction("undefined"));
    EXPECT_FALSE(pEngine->parseConfig(1, "x"));
    EXPECT_EQ(3, pEngine->executeString("return 3"));
    // A global served by __index is still found.
    Run("setmetatable(_G, {__index = function(t, k)\n"
        "  if k == 'OnProcess' then return function() served = 1 end end end})");
    EXPECT_TRUE(SINGLETON(CVxLua).OnProcess());
    // No __newindex is set, so the assignment in the served function stores served directly in _G,
    // where rawget finds it.
    EXPECT_EQ("1", Eval("rawget(_G, 'served')"));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(CVxLuaTest, TickCallsTheGlobalAsItIsNowWithTheTraceback) {
    StartHost({});
    struct Case {
        const char* script;
        bool ok;
        const char* seen;
        const char* logged;  // a piece of the one logged line, or null for none
    } cases[] = {
        {"function OnProcess() seen = 'first' end", true, "first", nullptr},
        {"function OnProcess() seen = 'second' end", true, "second", nullptr},
        {"OnProcess = nil", false, "second", "attempt to call a nil value"},
        {"function OnProcess() error('tick failed') end", false, "second", "tick failed"},
        {"function OnProcess() error('tick failed') end", false, "second", "stack traceback:"},
        {"setmetatable(_G, {__index = function(t, k) return function() seen = k end end}) OnProcess = nil", true,
         "OnProcess", nullptr},
    };
    // The cases run in sequence on one state, so seen carries over and stays "second" after
    // OnProcess is removed or fails. The failing script appears twice so that both the message and
    // the traceback are checked. The last case uses __index after removing OnProcess, which shows
    // the global is looked up again on every tick.
    for (const Case& c : cases) {
        Run(c.script);
        rztest::LogCapture log;
        EXPECT_EQ(c.ok, SINGLETON(CVxLua).OnProcess()) << c.script;
        EXPECT_EQ(c.seen, Eval("seen")) << c.script;
        std::vector<std::string> lines = rztest::WholeMessages(log);
        // At most one whole message is logged, so an error message and its traceback form a single
        // entry.
        ASSERT_EQ(c.logged ? 1u : 0u, lines.size()) << c.script;
        if (c.logged) {
            EXPECT_NE(std::string::npos, lines[0].find(c.logged)) << lines[0];
        }
        EXPECT_EQ(0, lua_gettop(L));
    }
}

TEST_F(CVxLuaTest, StartUpNeedsHostAdapter) {
    // HostAdapter.lua is found through the script/?.lua template. StartUp loads it and then calls
    // OnSysStartup exactly once, so started is 1.
    StartHost({{"script/HostAdapter.lua", "adapterLoaded = true"}});
    Run("function OnSysStartup() started = (started or 0) + 1 end");
    EXPECT_TRUE(SINGLETON(CVxLua).StartUp());
    EXPECT_EQ("true 1", Eval("tostring(adapterLoaded) .. ' ' .. started"));
}

TEST_F(CVxLuaTest, StartUpWithoutHostAdapterLogsAndSkipsStartup) {
    StartHost({});
    Run("function OnSysStartup() started = true end");
    rztest::LogCapture log;
    // Without HostAdapter, StartUp returns false and logs the searcher's not-found message once,
    // and OnSysStartup is never called.
    EXPECT_FALSE(SINGLETON(CVxLua).StartUp());
    EXPECT_EQ("nil", Eval("started"));
    ASSERT_EQ(1u, rztest::WholeMessages(log).size());
    EXPECT_NE(std::string::npos, rztest::WholeMessages(log)[0].find("module 'HostAdapter' not found"));
}

TEST_F(CVxLuaTest, ReleaseCallsShutdownAndTheNextHostHasAFreshState) {
    StartHost({});
    Run("survivor = true function OnSysShutdown() shutdownSeen = true end");
    // The shutdown call is seen through a C function that outlives the state.
    static bool s_bShutdown = false;
    s_bShutdown = false;
    lua_register(L, "markShutdown", [](lua_State*) -> int {
        s_bShutdown = true;
        return 0;
    });
    Run("function OnSysShutdown() markShutdown() end");
    // Release calls the latest OnSysShutdown before the state closes, then leaves no script engine
    // registered and no live state.
    CVxLua::ReleaseSingleton();
    EXPECT_TRUE(s_bShutdown);
    EXPECT_EQ(nullptr, e2d::CCScriptEngineManager::sharedManager()->getScriptEngine());
    EXPECT_EQ(nullptr, CVxLua::LiveState());

    ASSERT_TRUE(CVxLua::CreateSingleton());
    ASSERT_TRUE(SINGLETON(CVxLua).Init());
    L = SINGLETON(CVxLua).GetLuaState();
    // survivor was set in the first state, so the new state knows nothing of it.
    EXPECT_EQ("nil", Eval("survivor"));
    // Init registers the shared CCLuaEngine as the script engine again.
    EXPECT_EQ(e2d::CCLuaEngine::sharedEngine(), e2d::CCScriptEngineManager::sharedManager()->getScriptEngine());
}

TEST_F(CVxLuaTest, FenvFollowsTheBaseFunctionsWithItsDifferences) {
    StartHost({});
    // env has x = 1 and _G has no x, so f returning 1 shows that its environment was switched.
    Run("env = {x = 1} function f() return x end");
    struct Case {
        const char* expr;
        const char* result;
    } cases[] = {
        {"fenv.setfenv(f, env) == f and f()", "1"},
        {"fenv.getfenv(f) == env", "true"},
        {"fenv.getfenv() == _G", "true"},
        {"(function() fenv.setfenv(1, env) return x end)()", "1"},
        {"fenv.setfenv(print, env) == print and fenv.getfenv(print) == _G", "true"},
        {"select(2, pcall(fenv.getfenv, -1))", "bad argument #1 to '?' (level must be non-negative)"},
        {"select(2, pcall(fenv.getfenv, 50))", "bad argument #1 to '?' (invalid level)"},
        {"select(2, pcall(fenv.setfenv, f, 1))", "bad argument #2 to '?' (table expected, got number)"},
        {"select(2, pcall(fenv.setfenv, 0, env)) == fenv.setfenv", "true"},
    };
    // Cases: setfenv on the C function print returns it and leaves its environment as _G. Levels
    // -1 and 50 and a non-table environment raise argument errors naming the function '?', and a
    // call with level 0 returns the setfenv function itself.
    for (const Case& c : cases) EXPECT_EQ(c.result, Eval(c.expr)) << c.expr;
}

}  // namespace
