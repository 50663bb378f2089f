// The node-loader library that asks the script (see CCNodeLoaderLibraryProxy.h).
#include "extends/CCNodeLoaderLibraryProxy.h"

#include "VxLog.h"
#include "extends/LuaProxySupport.h"
#include "script/CCLuaStack.h"

using namespace e2d;
using namespace e2d::extension;

// The body runs before the base library's destructor, so unhook releases the script handler while
// the base part still exists.
CCNodeLoaderLibraryProxy::~CCNodeLoaderLibraryProxy() { unhook(); }

// The library comes back autoreleased; a caller that keeps it must retain it.
CCNodeLoaderLibraryProxy* CCNodeLoaderLibraryProxy::library() {
    CCNodeLoaderLibraryProxy* pLibrary = new CCNodeLoaderLibraryProxy();
    pLibrary->autorelease();
    return pLibrary;
}

// Built on library(), so it is also autoreleased and starts without a hook.
CCNodeLoaderLibraryProxy* CCNodeLoaderLibraryProxy::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibraryProxy* pLibrary = library();
    pLibrary->registerDefaultCCNodeLoaders();
    return pLibrary;
}

// A handler id of 0 means no hook, so the ASSERT expects none to be set yet.
void CCNodeLoaderLibraryProxy::hook(int handler) {
    ASSERT(m_handler == 0);
    m_handler = handler;
}

// Only entries marked true are erased: names the script was asked about become askable again under
// a later hook, while names registered directly stay and are never asked.
void CCNodeLoaderLibraryProxy::unhook() {
    if (m_handler == 0) return;
    rzproxy::releaseHook(m_handler);
    for (auto it = m_mapLoaderNames.begin(); it != m_mapLoaderNames.end();) {
        if (it->second) it = m_mapLoaderNames.erase(it);
        else ++it;
    }
}

// Marking the name false makes getCCNodeLoader skip the script for it. A name the hook registers
// during an ask is set to true right after the ask returns.
void CCNodeLoaderLibraryProxy::registerCCNodeLoader(const char* pClassName, CCNodeLoader* pCCNodeLoader) {
    CCNodeLoaderLibrary::registerCCNodeLoader(pClassName, pCCNodeLoader);
    if (pClassName) m_mapLoaderNames[pClassName] = false;
}

void CCNodeLoaderLibraryProxy::unregisterCCNodeLoader(const char* pClassName) {
    // Dropping the entry lets the next lookup of this name ask the hook again.
    if (pClassName) m_mapLoaderNames.erase(pClassName);
    CCNodeLoaderLibrary::unregisterCCNodeLoader(pClassName);
}

CCNodeLoader* CCNodeLoaderLibraryProxy::getCCNodeLoader(const char* pClassName) {
    // The script is asked only when there is a name, a hook, and no entry yet.
    if (pClassName && m_handler != 0 && m_mapLoaderNames.find(pClassName) == m_mapLoaderNames.end()) {
        // The hook may register a loader for the name meanwhile; asked, either way.
        if (CCLuaStack* pStack = rzproxy::luaStack()) {
            // The hook receives two arguments: this library, then the class name.
            pStack->pushCCObject(this, "CCNodeLoaderLibraryProxy");
            pStack->pushString(pClassName);
            pStack->executeFunctionByHandler(m_handler, 2);
        }
        // The name is marked even when there is no Lua stack or the hook registered nothing, so
        // each name is asked at most once.
        m_mapLoaderNames[pClassName] = true;
    }
    // The answer comes from the base lookup, which now includes any loader the hook registered.
    return CCNodeLoaderLibrary::getCCNodeLoader(pClassName);
}
