// The shell's Lua host: preparing the main state, the start-up and shut-down entry
// points, the protected call and the calls of the script entry points.
#include "lua/CVxLua.h"

#include <string.h>

#include <algorithm>

#include <lua.hpp>

#include "VxLog.h"
#include "VxPackages.h"
#include "api/LuaHostHelperAction.h"
#include "lua/CallableLua.h"
#include "lua/LuaHostModules.h"
#include "lua/LuaPackageSearcher.h"
#include "misc/LuaGlobalFunctions.h"
#include "script/CCLuaEngine.h"
#include "script/LuaErrorReport.h"
#include "script/LuaGlobals.h"

namespace {

// Init joins these into package.path and ModuleExists tries them in this order. Each must hold one
// '?' and end in ".lua": for "a.b", "script/?.lua" gives "script/a/b.lua", then "script/a/b.dat".
const char* const kSearchPath[] = {
    "script/?.lua",
    "script/UI/?.lua",
    "script/Logic/?.lua",
    "script/Net/?.lua",
    "script/Module/?/init.lua",
    "script/Module/?.lua",
    "script/common/?.lua",
    "script/Stage/?.lua",
    "script/base/?.lua",
    "script/base/?/init.lua",
    "script/base/UI/?.lua",
    "script/base/dependencies/?.lua",
    "script/base/dependencies/?/init.lua",
};

// Process-wide settings, written and read only through the static setters and getters at the end
// of this file.
StringT<char> s_strPatchPath;
bool s_bAllowPatchBytecode = false;

// Calls a standard library's opening function with its name.
void openLibrary(lua_State* L, lua_CFunction fn, const char* pszName) {
    // Calling the opener through lua_call gives it its name as an argument, as Lua 5.1 openers
    // expect; an error in an opener is not caught here.
    lua_pushcfunction(L, fn);
    lua_pushstring(L, pszName);
    lua_call(L, 1, 0);
}

}  // namespace

// These statics are shared by every host the process makes; the constructor and destructor keep
// them current.
lua_State* CVxLua::s_pLiveState = nullptr;
unsigned CVxLua::s_uGeneration = 0;
bool CVxLua::s_bClosing = false;
int CVxLua::s_nStartUp = CVxLua::STARTUP_NOT_RUN;

// ===== life =====

CVxLua::CVxLua() : L(nullptr), m_nTracebackRef(LUA_NOREF), m_nOnProcessKeyRef(LUA_NOREF) {
    e2d::CCLuaEngine* pEngine = e2d::CCLuaEngine::sharedEngine();
    e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(pEngine);
    L = pEngine->getLuaStack()->getLuaState();
    s_pLiveState = L;
    // The generation is bumped even when the engine has no state, so each constructed host gets a
    // new number.
    ++s_uGeneration;
    if (L == nullptr) return;
    // The tick's message handler and the name of its global, held in registry slots.
    LuaPushTracebackHandler(L);
    // luaL_ref pops the handler and keeps it in the registry until the state closes.
    m_nTracebackRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushliteral(L, "OnProcess");
    // The key string is kept so OnProcess can look up the global without pushing a new string on
    // each tick.
    m_nOnProcessKeyRef = luaL_ref(L, LUA_REGISTRYINDEX);
}

CVxLua::~CVxLua() {
    // The hook is the scripts' choice: a game without one ends without an error.
    if (L != nullptr) {
        // Checking before calling means a missing hook is never routed through CallGlobal's "is
        // not defined" log line.
        LuaPushGlobalSafe(L, "OnSysShutdown");
        const bool bDefined = lua_isfunction(L, -1);
        lua_pop(L, 1);
        if (bDefined) OnSysShutdown();
    }
    // Callables the closing state still holds are dropped with it, without calls.
    s_bClosing = true;
    // s_bClosing is raised only across this removal, so IsClosing is true exactly while the state
    // is being closed.
    e2d::CCScriptEngineManager::sharedManager()->setScriptEngine(nullptr);
    s_bClosing = false;
    s_pLiveState = nullptr;
    L = nullptr;
}

bool CVxLua::Init() {
    ASSERT(NULL != L);
    if (L == nullptr) return false;
    // The base library gets an empty name, the name Lua 5.1's own opener list gives it.
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_package, LUA_LOADLIBNAME);
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(L, luaopen_io, LUA_IOLIBNAME);
    openLibrary(L, luaopen_os, LUA_OSLIBNAME);
    openLibrary(L, luaopen_debug, LUA_DBLIBNAME);

    lua_getglobal(L, "package");
    // In Lua 5.1, loaders slot 2 is the searcher for Lua files; it is replaced so Lua modules come
    // from the resource packages, while slot 1 (preload) still runs first.
    lua_getfield(L, -1, "loaders");
    lua_pushcfunction(L, LuaPackageSearcher);
    lua_rawseti(L, -2, 2);
    // This pops only the loaders table, leaving package on top for the path field set below.
    lua_pop(L, 1);

    luaL_Buffer b;
    luaL_buffinit(L, &b);
    for (const char* pszTemplate : kSearchPath) {
        luaL_addstring(&b, pszTemplate);
        luaL_addchar(&b, ';');
    }
    // The finished path ends with a trailing ';'.
    luaL_pushresult(&b);
    lua_setfield(L, -2, "path");
    // Pops the package table, returning the stack to its height on entry.
    lua_pop(L, 1);
    return OpenModules();
}

bool CVxLua::OpenModules() {
    // Require failures are logged by SafeCall but ignored here, so OpenModules returns true even
    // when a module failed.
    OpenHostModules(L);
    Require("objectlua");
    Require("objectlua.Mixin");
    tolua_LuaExport_open(L);
    RegisterHostHelperAction(L);
    RegisterLuaGlobals(L);
    return true;
}

bool CVxLua::StartUp() {
    // STARTUP_RAISED also covers an undefined OnSysStartup, because CallGlobal fails on a
    // non-function.
    if (!Require("HostAdapter")) s_nStartUp = STARTUP_NOT_LOADED;
    else s_nStartUp = OnSysStartup() ? STARTUP_DONE : STARTUP_RAISED;
    return s_nStartUp == STARTUP_DONE;
}

bool CVxLua::ModuleExists(const char* pszName) {
    StringT<char> strBase(pszName ? pszName : "");
    if (strBase.empty()) return false;
    std::replace(strBase.begin(), strBase.end(), '.', '/');
    for (const char* pszTemplate : kSearchPath) {
        StringT<char> strPath(pszTemplate);
        const size_t uMark = strPath.find('?');
        strPath.replace(uMark, 1, strBase);
        if (VxPackagesExists(strPath.c_str(), VX_WHERE_ALL)) return true;
        // Replaces the last four characters (".lua") with ".dat" for the second test.
        strPath.replace(strPath.size() - 4, 4, ".dat");
        if (VxPackagesExists(strPath.c_str(), VX_WHERE_ALL)) return true;
    }
    return false;
}

bool CVxLua::Require(const char* pszName) {
    LuaPushGlobalSafe(L, "require");
    lua_pushstring(L, pszName);
    return SafeCall(L, 1, 0) == 0;
}

// ===== protected calls =====

unsigned CVxLua::ErrorCount() { return LuaErrorCount(); }

int CVxLua::SafeCall(lua_State* pState, int nArgs, int nResults) { return SafeCall(pState, nArgs, nResults, nullptr); }

int CVxLua::SafeCall(lua_State* pState, int nArgs, int nResults, const char* pszGlobal) {
    // nBase is the stack index of the function being called.
    int nBase = lua_gettop(pState) - nArgs;
    // Lua's error for calling a nil value does not say which: the global is named.
    const bool bUndefined = pszGlobal != nullptr && !lua_isfunction(pState, nBase);
    LuaPushTracebackHandler(pState);
    // Inserting the handler at nBase shifts the function and its arguments up by one slot, so
    // nBase now indexes the handler.
    lua_insert(pState, nBase);
    return CallAboveHandler(pState, nBase, nArgs, nResults, bUndefined ? pszGlobal : nullptr);
}

int CVxLua::CallAboveHandler(lua_State* pState, int nHandler, int nArgs, int nResults, const char* pszUndefined) {
    // On error, nResults is ignored and one error message sits on top of the stack.
    int nStatus = lua_pcall(pState, nArgs, nResults, nHandler);
    // The handler is removed whatever the status, so on success the caller sees the results as
    // after a plain call.
    lua_remove(pState, nHandler);
    if (nStatus != 0) {
        StringT<char> strPrefix;
        if (pszUndefined != nullptr) strPrefix.Format("%s is not defined: ", pszUndefined);
        LuaReportError(pState, strPrefix.c_str());
        // Pops the error message once it has been reported, so a failed call leaves nothing
        // behind.
        lua_pop(pState, 1);
    }
    return nStatus;
}

StringT<char> CVxLua::CallTrackback(const char* pszText) {
    StringT<char> strText(pszText);
    // Restoring nTop at the end drops the global, its result or its error, whichever the path left
    // behind.
    int nTop = lua_gettop(L);
    LuaPushGlobalSafe(L, "__G__TRACKBACK__");
    if (lua_isfunction(L, -1)) {
        lua_pushstring(L, strText.c_str());
        // No message handler is used; if the function raises an error, the original text is
        // returned unchanged.
        if (lua_pcall(L, 1, 1, 0) == 0) {
            // A result that is not a string yields empty text, not the original text.
            const char* pszResult = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
            strText = pszResult;
        }
    }
    lua_settop(L, nTop);
    return strText;
}

// ===== entry points =====

void CVxLua::Push(int nValue) {
    lua_pushinteger(L, nValue);
}

void CVxLua::Push(const char* pszText) {
    lua_pushstring(L, pszText ? pszText : "");
}

// The fold pushes the arguments left to right, so Lua receives them in C++ order; sizeof...(Args)
// gives the argument count.
template <class... Args>
bool CVxLua::CallGlobal(const char* pszName, Args... args) {
    LuaPushGlobalSafe(L, pszName);
    (Push(args), ...);
    return SafeCall(L, (int)sizeof...(Args), 0, pszName) == 0;
}

bool CVxLua::OnSysStartup() { return CallGlobal("OnSysStartup"); }
bool CVxLua::OnSysShutdown() { return CallGlobal("OnSysShutdown"); }
bool CVxLua::OnProcess() {
    // Every tick: the handler and the global's name come from registry slots, so nothing
    // is hashed here; the global itself is read each time (a script may replace it).
    int nHandler = lua_gettop(L) + 1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_nTracebackRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_nOnProcessKeyRef);
    // rawget skips any metamethods on the globals table; a nil result is retried through
    // LuaRetryGlobalSafe.
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_isnil(L, -1)) LuaRetryGlobalSafe(L, "OnProcess");
    // A non-function value passes the name "OnProcess" so the error log line says which global is
    // not defined.
    return CallAboveHandler(L, nHandler, 0, 0, lua_isfunction(L, -1) ? nullptr : "OnProcess") == 0;
}
bool CVxLua::CheckOperate() { return CallGlobal("CheckOperate"); }
bool CVxLua::OnMemoryLow(int nLevel) { return CallGlobal("OnMemoryLow", nLevel); }
bool CVxLua::OnSwitchConsole() { return CallGlobal("OnSwitchConsole"); }
bool CVxLua::ChangeGameViewSize(int nWidth, int nHeight) {
    return CallGlobal("ChangeGameViewSize", nWidth, nHeight);
}
bool CVxLua::OnNetworkStatusChanged(int nStatus, int nPrev) {
    return CallGlobal("OnNetworkStatusChanged", nStatus, nPrev);
}
bool CVxLua::SetSdkFuncStatus(const char* pszName, int nStatus) {
    return CallGlobal("SetSdkFuncStatus", pszName, nStatus);
}
bool CVxLua::OnAvaliableStorageSize(int nSize) { return CallGlobal("OnAvaliableStorageSize", nSize); }
bool CVxLua::OnLogin(int nParam1, const char* pszText) { return CallGlobal("OnLogin", nParam1, pszText); }
bool CVxLua::OnLogout() { return CallGlobal("OnLogout"); }
bool CVxLua::OnKeyboardInput(int nParam2) { return CallGlobal("OnKeyboardInput", nParam2); }
bool CVxLua::OnPackageUpdateFinish() { return CallGlobal("OnPackageUpdateFinish"); }
bool CVxLua::OnDeviceToken(int nParam1, const char* pszText) {
    return CallGlobal("OnDeviceToken", nParam1, pszText);
}
bool CVxLua::StartIndicatorView() { return CallGlobal("StartIndicatorView"); }
bool CVxLua::StopIndicatorView() { return CallGlobal("StopIndicatorView"); }
bool CVxLua::OnServerLst(const char* pszText) { return CallGlobal("OnServerLst", pszText); }
bool CVxLua::OnEnterBackground() { return CallGlobal("OnEnterBackground"); }
bool CVxLua::OnEnterForeground() { return CallGlobal("OnEnterForeground"); }
bool CVxLua::CloseCallboard() { return CallGlobal("CloseCallboard"); }
bool CVxLua::Transmit(int nParam1, int nParam2, const char* pszText) {
    return CallGlobal("Transmit", nParam1, nParam2, pszText);
}
bool CVxLua::SetFBShareRst(const char* pszText) { return CallGlobal("SetFBShareRst", pszText); }
bool CVxLua::SetWeixinShareRst(const char* pszText) { return CallGlobal("SetWeixinShareRst", pszText); }

// Touch records never reach Lua; the answer is always 1.
int CVxLua::OnOpteEvent(VxOpteEvtArgs& args) {
    (void)args;
    return 1;
}

// ===== settings =====

void CVxLua::SetPatchPath(const char* pszPatchPath) { s_strPatchPath = pszPatchPath; }
// Returns a reference to the static, which reflects later SetPatchPath calls.
const StringT<char>& CVxLua::GetPatchPath() { return s_strPatchPath; }
void CVxLua::SetAllowPatchBytecode(bool bAllow) { s_bAllowPatchBytecode = bAllow; }
bool CVxLua::GetAllowPatchBytecode() { return s_bAllowPatchBytecode; }
