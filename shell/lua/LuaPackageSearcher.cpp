// The host's module searcher over the resource packages. Precompiled chunks are
// refused when they come from the patch directory, unless the host allows them.
#include "lua/LuaPackageSearcher.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <lua.hpp>

#include "VxLog.h"
#include "VxPackages.h"
#include "lua/CVxLua.h"

namespace {

void replaceAll(StringT<char>& s, const char* pszFrom, const char* pszTo) {
    size_t uFrom = strlen(pszFrom);
    size_t uTo = strlen(pszTo);
    for (size_t uPos = s.find(pszFrom); uPos != StringT<char>::npos; uPos = s.find(pszFrom, uPos + uTo)) {
        s.replace(uPos, uFrom, pszTo);
    }
}

// The first existing candidate of the path templates, or "" with the tried files in
// strTried.
StringT<char> findModule(const StringT<char>& strBase, const char* pszPath, StringT<char>& strTried) {
    StringT<char> strPath(pszPath);
    size_t uStart = 0;
    while (uStart <= strPath.size()) {
        size_t uEnd = strPath.find(';', uStart);
        if (uEnd == StringT<char>::npos) uEnd = strPath.size();
        StringT<char> strCandidate(strPath.substr(uStart, uEnd - uStart));
        uStart = uEnd + 1;
        if (strCandidate.empty()) continue;
        replaceAll(strCandidate, "?", strBase.c_str());
        if (VxPackagesExists(strCandidate.c_str(), VX_WHERE_ALL)) return strCandidate;
        replaceAll(strCandidate, ".lua", ".dat");
        if (VxPackagesExists(strCandidate.c_str(), VX_WHERE_ALL)) return strCandidate;
        strTried += "\n\tno file '" + strCandidate + "'";
    }
    return StringT<char>();
}

// True when the resource is a file of the patch directory (which the packages read first).
bool comesFromPatch(const StringT<char>& strFile) {
    const StringT<char>& strPatch = CVxLua::GetPatchPath();
    if (strPatch.empty()) return false;
    struct stat st;
    return stat((strPatch + strFile).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Loads the file as a chunk named "@file"; the chunk, or the error text, on top.
int loadModuleFile(lua_State* L, const StringT<char>& strFile) {
    unsigned char* pBuffer = nullptr;
    unsigned uSize = 0;
    errno = 0;
    unsigned uResult = VxPackagesReadFile(strFile.c_str(), &pBuffer, &uSize);
    if (uResult != VXR_OK || uSize == 0) {
        VxPackagesFreeBuffer(uResult == VXR_OK ? pBuffer : nullptr);
        lua_pushfstring(L, "cannot %s %s: %s", "open", strFile.c_str(),
                        errno != 0 ? strerror(errno) : VxPackagesResultText(uResult));
        return LUA_ERRFILE;
    }
    int nStatus;
    if (uSize >= 4 && memcmp(pBuffer, LUA_SIGNATURE, 4) == 0 && !CVxLua::GetAllowPatchBytecode() &&
        comesFromPatch(strFile)) {
        // Lua does not verify precompiled chunks: a damaged or forged one could
        // corrupt memory. Downloaded updates must ship as source.
        WriteLog("LUA: precompiled chunk %s refused from the patch directory", strFile.c_str());
        lua_pushfstring(L, "precompiled chunk refused from the patch directory");
        nStatus = LUA_ERRSYNTAX;
    } else {
        StringT<char> strChunk = "@" + strFile;
        nStatus = luaL_loadbuffer(L, reinterpret_cast<const char*>(pBuffer), uSize, strChunk.c_str());
    }
    VxPackagesFreeBuffer(pBuffer);
    return nStatus;
}

// Does the search; returns 1 with the result on top, or -1 with an error text on
// top to raise. Kept apart from the raise so that no C++ object is alive then.
int search(lua_State* L) {
    StringT<char> strName(luaL_checkstring(L, 1));
    StringT<char> strBase(strName);
    replaceAll(strBase, ".", "/");

    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    const char* pszPath = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
    if (pszPath == nullptr) {
        lua_pushfstring(L, "'package.%s' must be a string", "path");
        return -1;
    }
    StringT<char> strTried;
    StringT<char> strFile = findModule(strBase, pszPath, strTried);
    if (strFile.empty()) {
        lua_pushstring(L, strTried.c_str());
        return 1;
    }
    if (loadModuleFile(L, strFile) != 0) {
        lua_pushfstring(L, "error loading module '%s' from file '%s':\n\t%s", strName.c_str(), strFile.c_str(),
                        lua_tostring(L, -1));
        return -1;
    }
    return 1;
}

}  // namespace

int LuaPackageSearcher(lua_State* L) {
    if (search(L) < 0) return lua_error(L);
    return 1;
}
