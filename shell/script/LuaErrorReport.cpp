// Script error reports: the two message handlers and the report of a failed call.
#include "script/LuaErrorReport.h"

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <string>

#include <lua.hpp>

#include "VxLog.h"
#include "script/LuaGlobals.h"

namespace {

// Longest error text written to the log.
const size_t kMaxErrorText = 1023;

std::atomic<unsigned> s_uErrors(0);

// The error value at index 1 as text: strings and numbers as they are, any other
// value named by its type (its text would say nothing).
void replaceByText(lua_State* L) {
    if (lua_isstring(L, 1)) return;
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    lua_replace(L, 1);
}

// The message followed by a stack traceback from the function that raised.
int traceback(lua_State* L) {
    lua_settop(L, 1);
    replaceByText(L);
    lua_getglobal(L, "debug");
    if (!lua_istable(L, -1)) {
        lua_settop(L, 1);
        return 1;
    }
    lua_getfield(L, -1, "traceback");
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, 1);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);
    if (lua_pcall(L, 2, 1, 0) != 0) lua_settop(L, 1);
    return 1;
}

// The engine's handler: the scripts' own first, with the error value as raised.
int engineHandler(lua_State* L) {
    lua_settop(L, 1);
    LuaPushGlobalSafe(L, "__G__TRACKBACK__");
    if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, 1);
        lua_pcall(L, 1, 0, 0);
    }
    return traceback(L);
}

// Pushes the handler, made once per state and kept in the registry under the address
// of its key (a new C closure per call would allocate on every call into Lua).
void pushHandler(lua_State* L, const char* pKey, lua_CFunction fn) {
    lua_pushlightuserdata(L, (void*)pKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_isfunction(L, -1)) return;
    lua_pop(L, 1);
    lua_pushcfunction(L, fn);
    lua_pushlightuserdata(L, (void*)pKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

const char s_cTracebackKey = 0;
const char s_cEngineKey = 0;

}  // namespace

void LuaPushTracebackHandler(lua_State* L) { pushHandler(L, &s_cTracebackKey, traceback); }

void LuaPushEngineHandler(lua_State* L) { pushHandler(L, &s_cEngineKey, engineHandler); }

void LuaReportError(lua_State* L, const char* pszPrefix) {
    size_t uLen = 0;
    const char* pszMsg = lua_tolstring(L, -1, &uLen);
    char szOther[64];
    if (pszMsg == nullptr) {
        // A value without text the handlers did not turn into text (a call without them).
        snprintf(szOther, sizeof szOther, "(error object is a %s value)", luaL_typename(L, -1));
        pszMsg = szOther;
        uLen = strlen(szOther);
    }
    ++s_uErrors;
    std::string strMsg(pszPrefix ? pszPrefix : "");
    strMsg.append(pszMsg, uLen > kMaxErrorText ? kMaxErrorText : uLen);
    if (strMsg.size() > kMaxErrorText) strMsg.resize(kMaxErrorText);
    WriteLog("%s", strMsg.c_str());
}

unsigned LuaErrorCount() { return s_uErrors.load(); }
