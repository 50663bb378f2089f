// The engine's Lua module loader over the file utilities.
#include "script/CCLuaModuleLoader.h"

#include <string>

#include <tolua++.h>

#include "platform/CCCommon.h"
#include "support/CCFileUtils.h"

namespace {

// "ui.main" and "ui.main.lua" both name "ui/main.lua".
std::string moduleFileName(const std::string& strName) {
    std::string strFile = strName;
    size_t uPos = strFile.rfind(".lua");
    if (uPos != std::string::npos) strFile.erase(uPos);
    for (char& c : strFile) {
        if (c == '.') c = '/';
    }
    return strFile + ".lua";
}

// Leaves the result on top and returns 1, or returns -1 with the error message on top.
// Kept apart from the raise so that no C++ object is alive when Lua jumps.
int loadModule(lua_State* L) {
    std::string strName = luaL_checkstring(L, 1);
    std::string strFile = moduleFileName(strName);

    unsigned long uSize = 0;
    unsigned char* pData = e2d::CCFileUtils::sharedFileUtils()->getFileData(strFile.c_str(), "rb", &uSize);
    if (pData == nullptr) {
        e2d::CCLog("can not get file data of %s", strFile.c_str());
        lua_pushstring(L, strName.c_str());
        return 1;
    }
    int nStatus = luaL_loadbuffer(L, reinterpret_cast<const char*>(pData), uSize, strFile.c_str());
    delete[] pData;
    if (nStatus != 0) {
        lua_pushfstring(L, "error loading module %s from file %s :\n\t%s", strName.c_str(), strFile.c_str(),
                        lua_tostring(L, -1));
        return -1;
    }
    return 1;
}

}  // namespace

int ccLuaModuleLoader(lua_State* L) {
    if (loadModule(L) < 0) return lua_error(L);
    return 1;
}
