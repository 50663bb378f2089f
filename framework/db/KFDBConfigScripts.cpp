// The config scripts' private Lua state, its package-backed module loader and the
// protected require that logs a failing module.
#include "db/KFDBConfigScripts.h"

#include <cerrno>
#include <cstring>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "StringT.h"
#include "VxLog.h"
#include "VxPackages.h"
#include "db/KFDBInfoFinderImpl.h"

int tolua_KFDBConfig_open(lua_State* L);  // generated from KFDBConfig.pkg

namespace {

// Requires one module in protected mode; logs and pops the error.
int RequireModule(lua_State* L, const char* lpszName) {
    lua_getglobal(L, "require");
    lua_pushstring(L, lpszName);
    if (lua_pcall(L, 1, 0, 0) != 0) {
        const char* lpszErr = lua_tostring(L, -1);
        WriteLog("Lua: require %s> %s", lpszName, lpszErr ? lpszErr : "(error object is not a string)");
        lua_pop(L, 1);
        return 0;
    }
    return 1;
}

void OpenStandardLibs(lua_State* L) {
    static const luaL_Reg s_libs[] = {
        {"", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_TABLIBNAME, luaopen_table},
        {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_IOLIBNAME, luaopen_io},
        {LUA_OSLIBNAME, luaopen_os},
    };
    for (const luaL_Reg& lib : s_libs) {
        lua_pushcfunction(L, lib.func);
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
}

// Puts ConfigModuleLoader in place of Lua's file searcher (package.loaders[2]).
void InstallLoader(lua_State* L) {
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        lua_pushcfunction(L, ConfigModuleLoader);
        lua_rawseti(L, -2, 2);
    }
    lua_pop(L, 2);
}

void SetPackagePath(lua_State* L) {
    lua_getglobal(L, LUA_LOADLIBNAME);
    lua_pushstring(L, "script/?.lua;script/base/?.lua;");
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
}

// The first resource that one template names, as ".lua" then as ".dat"; empty when
// neither exists (and the ".dat" form is added to the message).
VxString FindModule(const VxString& strTemplate, const VxString& strName, VxString& strMessage) {
    VxString strPath = strTemplate;
    strPath.ReplaceStr("?", strName);
    if (VxPackagesExists(strPath.c_str(), VX_WHERE_ALL)) return strPath;
    strPath.ReplaceStr(".lua", ".dat");
    if (VxPackagesExists(strPath.c_str(), VX_WHERE_ALL)) return strPath;
    VxString strLine;
    strLine.Format("\n\tno file '%s'", strPath.c_str());
    strMessage += strLine;
    return VxString();
}

}  // namespace

int OpenConfigBinding(lua_State* L) { return tolua_KFDBConfig_open(L); }

// Searches and loads one module. Pushes the chunk or the "no file" message and
// returns false, or pushes an error text and returns true: the caller raises it once
// every C++ object here is gone.
static bool LoadModuleChunk(lua_State* L, const char* lpszModule) {
    VxString strName = lpszModule;
    strName.ReplaceStr(".", "/");
    lua_getglobal(L, LUA_LOADLIBNAME);
    // Indexing anything but a table would raise a Lua error past the strings here.
    if (lua_istable(L, -1)) lua_getfield(L, -1, "path");
    else lua_pushnil(L);
    if (!lua_isstring(L, -1)) {
        lua_pop(L, 2);
        lua_pushfstring(L, "'package.%s' must be a string", "path");
        return true;
    }
    const VxString strTemplates = lua_tostring(L, -1);
    lua_pop(L, 2);

    VxString strMessage, strPath;
    std::vector<VxString> vecTemplates;
    CStrUtil::Split(strTemplates, vecTemplates, ";", false, 0);
    for (size_t i = 0; i < vecTemplates.size() && strPath.empty(); ++i) {
        strPath = FindModule(vecTemplates[i], strName, strMessage);
    }
    if (strPath.empty()) {
        lua_pushlstring(L, strMessage.data(), strMessage.size());
        return false;
    }

    VxString strError;
    std::vector<char> vecChunk;
    if (!CVxFilePack::Read(strPath, vecChunk, 0)) {
        strError.Format("cannot %s %s: %s", "open", strPath.c_str(), strerror(errno));
    } else {
        const VxString strChunkName = "@" + strPath;
        if (luaL_loadbuffer(L, vecChunk.data(), vecChunk.size(), strChunkName.c_str()) == 0) return false;
        strError = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    VxString strFull;
    strFull.Format("error loading module '%s' from file '%s':\n\t%s", lpszModule, strPath.c_str(), strError.c_str());
    lua_pushlstring(L, strFull.data(), strFull.size());
    return true;
}

int ConfigModuleLoader(lua_State* L) {
    const char* lpszModule = luaL_checkstring(L, 1);
    if (LoadModuleChunk(L, lpszModule)) return lua_error(L);
    return 1;
}

int RunConfigScripts(const char* lpszResDir) {
    lua_State* L = luaL_newstate();
    IF_NOT(NULL != L) return 0;
    OpenStandardLibs(L);
    if (lpszResDir && *lpszResDir) InstallLoader(L);
    SetPackagePath(L);
    OpenConfigBinding(L);
    int nResult = RequireModule(L, "EnvConfig") && RequireModule(L, "GameConfig");
    lua_close(L);
    KFDBInfoFinderImpl::FILE_STRUCT::ReleaseUncollected();
    return nResult;
}
