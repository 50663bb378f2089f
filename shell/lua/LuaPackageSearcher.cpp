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

// One module file as read through the packages.
struct ModuleFile {
    StringT<char> strPath;             // empty when no template matched
    unsigned char* pBuffer = nullptr;  // VxPackagesFreeBuffer
    unsigned uSize = 0;
    unsigned uResult = VXR_NOT_FOUND;
    int nErrno = 0;
};

// Reads the candidate when it exists; false when it does not (or names no resource).
bool tryRead(const StringT<char>& strCandidate, ModuleFile& file) {
    errno = 0;
    unsigned uResult = VxPackagesReadFile(strCandidate.c_str(), &file.pBuffer, &file.uSize);
    if (uResult == VXR_NOT_FOUND || uResult == VXR_BAD_PATH) return false;
    file.strPath = strCandidate;
    file.uResult = uResult;
    file.nErrno = errno;
    return true;
}

// Reads the first existing candidate of the path templates (one read, no separate
// existence test); the tried files are listed in strTried when none exists.
void findModule(const StringT<char>& strBase, const char* pszPath, ModuleFile& file, StringT<char>& strTried) {
    StringT<char> strPath(pszPath);
    size_t uStart = 0;
    while (uStart <= strPath.size()) {
        size_t uEnd = strPath.find(';', uStart);
        if (uEnd == StringT<char>::npos) uEnd = strPath.size();
        StringT<char> strCandidate(strPath.substr(uStart, uEnd - uStart));
        uStart = uEnd + 1;
        if (strCandidate.empty()) continue;
        replaceAll(strCandidate, "?", strBase.c_str());
        if (tryRead(strCandidate, file)) return;
        replaceAll(strCandidate, ".lua", ".dat");
        if (tryRead(strCandidate, file)) return;
        strTried += "\n\tno file '" + strCandidate + "'";
    }
}

// True when the resource is a file of the patch directory (which the packages read
// first). The packages read a backslash as a slash: the file is looked for as they find it.
bool comesFromPatch(const StringT<char>& strFile) {
    const StringT<char>& strPatch = CVxLua::GetPatchPath();
    if (strPatch.empty()) return false;
    StringT<char> strDisk(strFile);
    replaceAll(strDisk, "\\", "/");
    struct stat st;
    return stat((strPatch + strDisk).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Loads the file as a chunk named "@file"; the chunk, or the error text, on top.
int loadModuleFile(lua_State* L, const ModuleFile& file) {
    const char* pszPath = file.strPath.c_str();
    if (file.uResult != VXR_OK || file.uSize == 0) {
        // A read that succeeded says why itself: errno may still hold what an earlier
        // lookup (a file missing from the patch directory) left there.
        const char* pszWhy = file.uResult == VXR_OK     ? "file is empty"
                             : file.nErrno != 0         ? strerror(file.nErrno)
                                                        : VxPackagesResultText(file.uResult);
        lua_pushfstring(L, "cannot %s %s: %s", "open", pszPath, pszWhy);
        return LUA_ERRFILE;
    }
    if (file.uSize >= 4 && memcmp(file.pBuffer, LUA_SIGNATURE, 4) == 0 && !CVxLua::GetAllowPatchBytecode() &&
        comesFromPatch(file.strPath)) {
        // Lua does not verify precompiled chunks: a damaged or forged one could
        // corrupt memory. Downloaded updates must ship as source.
        WriteLog("LUA: precompiled chunk %s refused from the patch directory", pszPath);
        lua_pushfstring(L, "precompiled chunk refused from the patch directory");
        return LUA_ERRSYNTAX;
    }
    StringT<char> strChunk = "@" + file.strPath;
    return luaL_loadbuffer(L, reinterpret_cast<const char*>(file.pBuffer), file.uSize, strChunk.c_str());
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
    ModuleFile file;
    findModule(strBase, pszPath, file, strTried);
    if (file.strPath.empty()) {
        lua_pushstring(L, strTried.c_str());
        return 1;
    }
    int nStatus = loadModuleFile(L, file);
    VxPackagesFreeBuffer(file.uResult == VXR_OK ? file.pBuffer : nullptr);
    if (nStatus != 0) {
        lua_pushfstring(L, "error loading module '%s' from file '%s':\n\t%s", strName.c_str(), file.strPath.c_str(),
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
