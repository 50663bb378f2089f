// The script proxies' shared support (see LuaProxySupport.h).
#include "extends/LuaProxySupport.h"

#include "script/CCLuaEngine.h"

namespace rzproxy {

e2d::CCLuaStack* luaStack() {
    e2d::CCLuaEngine* pEngine = e2d::CCLuaEngine::peekEngine();
    return pEngine ? pEngine->getLuaStack() : nullptr;
}

e2d::CCLuaStack* beginEvent(int nHandler, const char* pszEvent) {
    e2d::CCLuaStack* pStack = nHandler != 0 ? luaStack() : nullptr;
    // The name's string is kept by the stack: most names are literals, neither hashed nor
    // looked up again on every event.
    if (pStack && pszEvent) pStack->pushInternedString(pszEvent);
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
