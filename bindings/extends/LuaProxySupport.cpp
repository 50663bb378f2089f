// The script proxies' shared support (see LuaProxySupport.h).
#include "extends/LuaProxySupport.h"

#include <cstring>

#include "script/CCLuaEngine.h"

namespace rzproxy {

namespace {

// The registry key of the table of event names: each name's Lua string under the
// address of the characters it was made from.
const char kEventNamesKey = 0;

// Pushes the event's name: the string made before from the same address while it still
// reads the same, else a new one, kept for the next event. An event name is most often
// a literal, so the string is neither hashed nor looked up again on every event.
void pushEventName(lua_State* L, const char* pszEvent) {
    lua_pushlightuserdata(L, const_cast<char*>(&kEventNamesKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushlightuserdata(L, const_cast<char*>(&kEventNamesKey));
        lua_pushvalue(L, -2);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }
    lua_pushlightuserdata(L, const_cast<char*>(pszEvent));
    lua_rawget(L, -2);  // names, name or nil
    const char* pszKept = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
    if (pszKept == nullptr || std::strcmp(pszKept, pszEvent) != 0) {
        lua_pop(L, 1);
        lua_pushstring(L, pszEvent);
        lua_pushlightuserdata(L, const_cast<char*>(pszEvent));
        lua_pushvalue(L, -2);
        lua_rawset(L, -4);
    }
    lua_remove(L, -2);
}

}  // namespace

e2d::CCLuaStack* luaStack() {
    e2d::CCLuaEngine* pEngine = e2d::CCLuaEngine::peekEngine();
    return pEngine ? pEngine->getLuaStack() : nullptr;
}

e2d::CCLuaStack* beginEvent(int nHandler, const char* pszEvent) {
    e2d::CCLuaStack* pStack = nHandler != 0 ? luaStack() : nullptr;
    if (pStack && pszEvent) pushEventName(pStack->getLuaState(), pszEvent);
    else if (pStack) pStack->pushNil();
    return pStack;
}

void releaseHook(int& rHandler) {
    if (rHandler == 0) return;
    if (e2d::CCScriptEngineProtocol* pEngine = e2d::CCScriptEngineManager::sharedManager()->getScriptEngine())
        pEngine->removeScriptHandler(rHandler);
    rHandler = 0;
}

}  // namespace rzproxy
