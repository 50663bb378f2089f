// Opening the host's extra modules: the project's own and the Debian-packaged ones.
#include "lua/LuaHostModules.h"

#include <string.h>

#include <lua.hpp>

#include "VxLog.h"
#include "lua/LuaModules.h"

namespace {

// Records the module table on top as package.loaded[name] and, when the scripts have
// no global of that name yet, as the global named by the name's first part ("mime"
// for "mime.core"): the packaged modules no longer set their globals themselves.
void publishModule(lua_State* L, const char* pszName) {
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_getglobal(L, "package");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "loaded");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -3);
            lua_setfield(L, -2, pszName);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    const char* pszDot = strchr(pszName, '.');
    lua_pushlstring(L, pszName, pszDot ? (size_t)(pszDot - pszName) : strlen(pszName));
    lua_rawget(L, LUA_GLOBALSINDEX);
    bool bFree = lua_isnil(L, -1);
    lua_pop(L, 1);
    if (bFree) {
        lua_pushlstring(L, pszName, pszDot ? (size_t)(pszDot - pszName) : strlen(pszName));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
    lua_pop(L, 1);
}

}  // namespace

void OpenHostModules(lua_State* L) {
    struct Module {
        const char* pszName;
        lua_CFunction fn;
    };
    const Module modules[] = {
        {"base64", luaopen_base64},
        {"bit", luaopen_bit},
        {"cjson", luaopen_cjson},
        {"xml", luaopen_xml},
        {"lpeg", luaopen_lpeg},
        {"mime.core", luaopen_mime_core},
        {"socket.core", luaopen_socket_core},
        {"struct", luaopen_struct},
        {"fenv", luaopen_fenv},
    };
    for (const Module& m : modules) {
        lua_pushcfunction(L, m.fn);
        lua_pushstring(L, m.pszName);
        if (lua_pcall(L, 1, 1, 0) != 0) {
            WriteLog("LUA: module %s failed to open: %s", m.pszName, lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
            lua_pop(L, 1);
            continue;
        }
        publishModule(L, m.pszName);
    }
}
