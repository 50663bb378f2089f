// The Lua script engine: forwarding to the stack and the engine events' argument lists.
#include "script/CCLuaEngine.h"

#include <tolua++.h>

#include "base/CCArray.h"
#include "base/CCGeometry.h"
#include "base/CCString.h"
#include "base/CCValue.h"
#include "platform/CCCommon.h"
#include "script/LuaGlobals.h"
#include "support/CCNotificationCenter.h"

namespace e2d {

// The shared engine: set by the first sharedEngine call and cleared by the destructor only when
// the engine being destroyed is this one.
CCLuaEngine* CCLuaEngine::m_defaultEngine = nullptr;

namespace {

// Node event names by action number, 0 to 4; the strings are handed to Lua exactly as written
// here, and any other action raises no call.
const char* const kNodeEvents[] = {"onEnter", "onExit", "onEterTransitionFinish", "onExitTransitionStart", "cleanup"};
// Touch event names by event type, 0 "began" to 3 "cancelled".
const char* const kTouchEvents[] = {"began", "moved", "ended", "cancelled"};

// The name at index kind of a fixed list, null outside it.
template <size_t N>
const char* eventName(const char* const (&names)[N], int nKind) {
    // The sign test comes first, so a negative kind never reaches the unsigned compare. With
    // kNodeEvents (N = 5), kind 4 gives "cleanup" and kind 5 or -1 gives null.
    return nKind >= 0 && (size_t)nKind < N ? names[nKind] : nullptr;
}

}  // namespace

// ===== life =====

CCLuaEngine* CCLuaEngine::sharedEngine() {
    if (m_defaultEngine == nullptr) {
        m_defaultEngine = new CCLuaEngine();
        // Owned outright rather than left in the autorelease pool, so that the state
        // closes exactly when the engine goes.
        CCLuaStack* pStack = new CCLuaStack();
        pStack->init();
        // The engine keeps the reference that new gave the stack; the destructor releases it.
        m_defaultEngine->m_pStack = pStack;
    }
    return m_defaultEngine;
}

CCLuaEngine::~CCLuaEngine() {
    CC_SAFE_RELEASE_NULL(m_pStack);
    // Clearing the pointer here keeps peekEngine and sharedEngine from handing out a destroyed
    // engine.
    if (m_defaultEngine == this) m_defaultEngine = nullptr;
}

// ===== forwarding =====

void CCLuaEngine::removeScriptObjectByCCObject(CCObject* pObj) { m_pStack->removeScriptObjectByCCObject(pObj); }

void CCLuaEngine::removeScriptObjectParts(CCObject* pObj) { m_pStack->removeScriptObjectParts(pObj); }

void CCLuaEngine::removeScriptHandler(int nHandler) { m_pStack->removeScriptHandler(nHandler); }

// Returns the stack's new handler id, or -1 when the old id no longer names a function in this
// state.
int CCLuaEngine::reallocateScriptHandler(int nHandler) { return m_pStack->reallocateScriptHandler(nHandler); }

int CCLuaEngine::executeString(const char* codes) {
    // The starting top is saved so that whatever the run leaves is dropped afterwards, such as a
    // file chunk's results. Values an interrupted Lua frame still holds lie below that top and are
    // kept.
    int nTop = lua_gettop(m_pStack->getLuaState());
    int nRet = m_pStack->executeString(codes);
    cleanTo(nTop);
    return nRet;
}

int CCLuaEngine::executeScriptFile(const char* filename) {
    int nTop = lua_gettop(m_pStack->getLuaState());
    int nRet = m_pStack->executeScriptFile(filename);
    cleanTo(nTop);
    return nRet;
}

// The result is 0 when the global is not a function; otherwise it is the function's single result
// as an integer.
int CCLuaEngine::executeGlobalFunction(const char* functionName) {
    int nTop = lua_gettop(m_pStack->getLuaState());
    int nRet = m_pStack->executeGlobalFunction(functionName);
    cleanTo(nTop);
    return nRet;
}

bool CCLuaEngine::handleAssert(const char* msg) {
    int nTop = lua_gettop(m_pStack->getLuaState());
    // Inside a running Lua call, the stack raises a Lua error that does not return here. Only
    // outside any call does control come back, with false, to the cleanup.
    bool bRet = m_pStack->handleAssert(msg);
    cleanTo(nTop);
    return bRet;
}

void CCLuaEngine::addSearchPath(const char* path) { m_pStack->addSearchPath(path); }

void CCLuaEngine::addLuaLoader(ccScriptLoader func) { m_pStack->addLuaLoader(func); }

int CCLuaEngine::callHandler(int nHandler, int numArgs) {
    // The stack drops the arguments and everything the call left.
    return m_pStack->executeFunctionByHandler(nHandler, numArgs);
}

void CCLuaEngine::cleanTo(int nTop) { lua_settop(m_pStack->getLuaState(), nTop); }

// ===== events whose handler is given or read from existing classes =====

int CCLuaEngine::executeNotificationEvent(CCNotificationCenter* pNotificationCenter, const char* pszName) {
    if (pNotificationCenter == nullptr) return 0;
    // An id of zero or below means the centre holds no script observer for this name. The
    // handler's only argument is the name.
    int nHandler = pNotificationCenter->getObserverHandlerByName(pszName);
    if (nHandler <= 0) return 0;
    m_pStack->pushString(pszName);
    return callHandler(nHandler, 1);
}

int CCLuaEngine::executeSchedule(int nHandler, float dt, CCNode* pNode) {
    // The handler receives only dt.
    if (nHandler == 0) return 0;
    m_pStack->pushFloat(dt);
    return callHandler(nHandler, 1);
}

int CCLuaEngine::executeEvent(int nHandler, const char* pEventName, CCObject* pEventSource,
                              const char* pEventSourceClassName) {
    if (nHandler == 0) return 0;
    m_pStack->pushString(pEventName);
    // Without a source the handler gets just the name. With one, it also gets the source bound
    // under the given class name, or "CCObject" when none is given.
    if (pEventSource == nullptr) return callHandler(nHandler, 1);
    m_pStack->pushCCObject(pEventSource, pEventSourceClassName ? pEventSourceClassName : "CCObject");
    return callHandler(nHandler, 2);
}

int CCLuaEngine::executeEventWithArgs(int nHandler, CCArray* pArgs) {
    if (nHandler == 0 || pArgs == nullptr) return 0;
    // Lua guarantees only a few free stack slots: room for every argument first.
    if (!lua_checkstack(m_pStack->getLuaState(), (int)pArgs->count() + LUA_MINSTACK)) {
        CCLog("LUA: %u event arguments do not fit on the Lua stack; call dropped", pArgs->count());
        return 0;
    }
    // nCount counts only what was pushed. Null entries are skipped, so the handler may get fewer
    // arguments than the array holds.
    int nCount = 0;
    for (unsigned int i = 0; i < pArgs->count(); ++i) {
        CCObject* pArg = pArgs->objectAtIndex(i);
        if (pArg == nullptr) continue;
        // Integers, strings, doubles, floats and booleans become plain Lua values; anything else
        // is passed as a bound CCObject.
        if (CCInteger* pInt = dynamic_cast<CCInteger*>(pArg)) {
            m_pStack->pushInt(pInt->getValue());
        } else if (CCString* pStr = dynamic_cast<CCString*>(pArg)) {
            m_pStack->pushString(pStr->getCString());
        } else if (CCDouble* pDouble = dynamic_cast<CCDouble*>(pArg)) {
            // The double is narrowed to float first, so 16777217.0 reaches Lua as 16777216.
            m_pStack->pushFloat((float)pDouble->getValue());
        } else if (CCFloat* pFloat = dynamic_cast<CCFloat*>(pArg)) {
            m_pStack->pushFloat(pFloat->getValue());
        } else if (CCBool* pBool = dynamic_cast<CCBool*>(pArg)) {
            m_pStack->pushBoolean(pBool->getValue());
        } else {
            m_pStack->pushCCObject(pArg, "CCObject");
        }
        ++nCount;
    }
    // For example, [CCInteger 3, null, CCString "a"] pushes 3 and "a" and calls with 2 arguments.
    return callHandler(nHandler, nCount);
}

bool CCLuaEngine::parseConfig(int type, const std::string& str) {
    lua_State* L = m_pStack->getLuaState();
    int nTop = lua_gettop(L);
    // Without a global function of this name, the method reports false and leaves the stack as it
    // found it.
    LuaPushGlobalSafe(L, "__onParseConfig");
    if (!lua_isfunction(L, -1)) {
        cleanTo(nTop);
        return false;
    }
    m_pStack->pushInt(type);
    m_pStack->pushString(str.c_str());
    // The result goes through the stack's integer conversion: true becomes 1 and so true here,
    // while nil, false or a failed call give 0 and so false.
    bool bRet = m_pStack->executeFunction(2) != 0;
    cleanTo(nTop);
    return bRet;
}

// ===== the handler side of node, menu, action, layer and table-view events =====

int CCLuaEngine::executeNodeEventHandler(int nHandler, int nAction) {
    const char* pszName = eventName(kNodeEvents, nAction);
    // A node action outside 0 to 4 gives no name, so no call is made.
    if (nHandler == 0 || pszName == nullptr) return 0;
    m_pStack->pushString(pszName);
    return callHandler(nHandler, 1);
}

int CCLuaEngine::executeMenuItemHandler(int nHandler, int nTag, CCObject* pMenuItem) {
    if (nHandler == 0) return 0;
    m_pStack->pushInt(nTag);
    // A null item is pushed as nil, so the handler still gets two arguments.
    m_pStack->pushCCObject(pMenuItem, "CCMenuItem");
    return callHandler(nHandler, 2);
}

int CCLuaEngine::executeCallFuncHandler(int nHandler, CCObject* pTarget) {
    if (nHandler == 0) return 0;
    // Without a target the handler is called with no arguments at all.
    if (pTarget == nullptr) return callHandler(nHandler, 0);
    m_pStack->pushCCObject(pTarget, "CCNode");
    return callHandler(nHandler, 1);
}

int CCLuaEngine::executeLayerTouchesHandler(int nHandler, int eventType, const CCLuaTouchPoint* pTouches, int nCount) {
    const char* pszName = eventName(kTouchEvents, eventType);
    if (nHandler == 0 || pszName == nullptr) return 0;
    lua_State* L = m_pStack->getLuaState();
    m_pStack->pushString(pszName);
    // One flat table holds every touch as three consecutive entries: x, y and id. Two touches fill
    // keys 1 to 6, and zero touches give an empty table.
    lua_newtable(L);
    int nKey = 1;
    for (int i = 0; i < nCount; ++i) {
        lua_pushnumber(L, pTouches[i].x);
        lua_rawseti(L, -2, nKey++);
        lua_pushnumber(L, pTouches[i].y);
        lua_rawseti(L, -2, nKey++);
        lua_pushinteger(L, pTouches[i].id);
        lua_rawseti(L, -2, nKey++);
    }
    // The handler gets the event name and the table.
    return callHandler(nHandler, 2);
}

int CCLuaEngine::executeLayerTouchHandler(int nHandler, int eventType, const CCPoint& pt, CCObject* pTouch) {
    const char* pszName = eventName(kTouchEvents, eventType);
    if (nHandler == 0 || pszName == nullptr) return 0;
    m_pStack->pushString(pszName);
    m_pStack->pushFloat(pt.x);
    m_pStack->pushFloat(pt.y);
    m_pStack->pushCCObject(pTouch, "CCTouch");
    // The handler gets the name, x, y and the touch bound as CCTouch; a null touch arrives as nil.
    return callHandler(nHandler, 4);
}

int CCLuaEngine::executeLayerKeypadHandler(int nHandler, int eventType) {
    // Only types 1 and 2 have names; any other keypad event raises no call.
    const char* pszName = eventType == 1 ? "backClicked" : eventType == 2 ? "menuClicked" : nullptr;
    if (nHandler == 0 || pszName == nullptr) return 0;
    m_pStack->pushString(pszName);
    return callHandler(nHandler, 1);
}

int CCLuaEngine::executeAccelerometerHandler(int nHandler, double x, double y, double z, double timestamp) {
    if (nHandler == 0) return 0;
    // Each value is narrowed from double to float before it is pushed.
    m_pStack->pushFloat((float)x);
    m_pStack->pushFloat((float)y);
    m_pStack->pushFloat((float)z);
    m_pStack->pushFloat((float)timestamp);
    return callHandler(nHandler, 4);
}

int CCLuaEngine::executeTableViewHandler(int nHandler, int nKind, CCObject* pTableView, void* pValue,
                                         CCArray* pResult) {
    // Without a table view or a handler, no request is answered and pResult is left as it was.
    if (pTableView == nullptr || nHandler == 0) return 0;
    switch (nKind) {
        case kTableViewScroll:
        case kTableViewZoom: m_pStack->pushCCObject(pTableView, "CCTableView"); return callHandler(nHandler, 1);
        case kTableCellTouched:
        case kTableCellHighLight:
        case kTableCellUnhighLight:
        case kTableCellWillRecycle:
            m_pStack->pushCCObject(pTableView, "CCTableView");
            // For these four kinds, pValue is taken to be the cell.
            m_pStack->pushCCObject(static_cast<CCObject*>(pValue), "CCTableViewCell");
            return callHandler(nHandler, 2);
        case kTableCellSizeForIndex:
        case kTableCellSizeAtIndex: {
            // The starting top is restored afterwards, whichever way the array call ends.
            int nTop = lua_gettop(m_pStack->getLuaState());
            m_pStack->pushCCObject(pTableView, "CCTableView");
            // The index is read through an unsigned int pointer; a null pointer sends index 0.
            m_pStack->pushInt(pValue ? (int)*static_cast<unsigned int*>(pValue) : 0);
            int nResults = nKind == kTableCellSizeForIndex ? 2 : 1;
            // Results are read from the top of the stack down, so pResult receives them in
            // reverse. A handler returning (a, b) for kTableCellSizeForIndex appends b, then a.
            // Nil results and values holding no engine object are skipped.
            m_pStack->executeFunctionReturnArray(nHandler, 2, nResults, pResult);
            cleanTo(nTop);
            // These kinds always report 0; the answer travels only through pResult.
            return 0;
        }
        case kNumberOfCellsInTableView: {
            int nTop = lua_gettop(m_pStack->getLuaState());
            m_pStack->pushCCObject(pTableView, "CCTableView");
            // This request passes only the table view and expects one result.
            m_pStack->executeFunctionReturnArray(nHandler, 1, 1, pResult);
            cleanTo(nTop);
            return 0;
        }
        // Any other kind is ignored.
        default: return 0;
    }
}

}  // namespace e2d
